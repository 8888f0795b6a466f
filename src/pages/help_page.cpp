/*
 * Shows the support address, hides the parts meant for the other kind of device, and opens a mail
 * to that address on request.
 */
#include "pages/help_page.h"

#include "app/settings.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"

HelpPage::~HelpPage() {
    // A newer page may already have taken over `instance`.
    if (instance == this) instance = nullptr;
}

void HelpPage::OnStart() {
    supportAddress = Settings::Current().supportAddress;
    for (QQuickItem* item : Device::phone ? desktopOnly : mobileOnly) item->setVisible(false);
}

QString HelpPage::ContactAddress() { return "mailto:" + Settings::Current().supportAddress.trimmed(); }

void HelpPage::OnClick_ContactDeveloper() {
    Log("Contacting the developer");
    Device::OpenUrl(ContactAddress());
}
