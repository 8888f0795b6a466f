/*
 * Refills one shared dialog for each question and keeps who asked in pending. A button press
 * closes the dialog, empties pending and passes the answer on to the listener, if there still is
 * one.
 */
#include "ui/requestor.h"

#include "engine/core/localization.h"
#include "ui/gui_transition.h"
#include "ui/scale_panel.h"

namespace {

constexpr int SHORT_MESSAGE_LENGTH = 50;
constexpr int NARROW_WIDTH = 400;
constexpr int WIDE_WIDTH = 450;

}  // namespace

Requestor::Request Requestor::pending;

void Requestor::Activate(int task, int data, RequestorListener* listener, const QString& message,
                         const QString& leftText, const QString& rightText, int flags) {
    pending = {task, data, listener};

    Requestor& dialog = *instance;
    dialog.alignLeft = flags & FLAG_ALIGN_LEFT;
    dialog.panelWidth = message.size() <= SHORT_MESSAGE_LENGTH ? NARROW_WIDTH : WIDE_WIDTH;
    dialog.text.SetText(message);
    dialog.button1.SetText(leftText);
    dialog.button2.ShowText(rightText);
    dialog.closeButton.Show(flags & FLAG_CLOSE_BUTTON);
    dialog.EnableButtons(true);
    dialog.transition->FadeIn();
    // Comes after the texts and the width, because they decide the size that is scaled.
    dialog.scalePanel->UpdateScale();
}

void Requestor::ShowMessage(const QString& message) { Activate(0, 0, nullptr, message, Tr("General/okay")); }

void Requestor::Close() {
    EnableButtons(false);
    transition->FadeOut();
}

void Requestor::EnableButtons(bool enabled) {
    for (const Element button : {Element(button1), Element(button2), closeButton}) button.Enable(enabled);
}

void Requestor::Answer(RequestorButton button) {
    Close();
    // Emptied before the call, so that a question the listener asks from within its response is
    // not wiped afterwards.
    const Request request = std::exchange(pending, {});
    if (request.listener) request.listener->RequestorResponse(request.task, request.data, button);
}

RequestorListener::~RequestorListener() {
    // The dialog stays open; Answer then finds no listener and just closes it.
    if (Requestor::pending.listener == this) Requestor::pending.listener = nullptr;
}
