#include "engine/platform/device.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <atomic>

#include "engine/core/log.h"

namespace {

std::atomic<bool> quitRequested = false;

}  // namespace

QString Device::Model() { return "PC " + QSysInfo::currentCpuArchitecture(); }

QString Device::OperatingSystem() { return QSysInfo::prettyProductName(); }

void Device::CopyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

bool Device::OpenUrl(const QString& address) {
    const QUrl url(address.trimmed());
    if (!url.isValid() || !QStringList{"http", "https", "mailto"}.contains(url.scheme())) {
        Log("Not opening the address ", address);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void Device::Quit() { quitRequested = true; }

bool Device::QuitRequested() { return quitRequested; }
