#pragma once

#include "engine/widgets/widget.h"

// The form in which the user writes to the service's host. What they write goes with the device log, which holds no
// secrets (the log masks them as it writes), so that the host can see what happened.
class FeedbackRequest : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    // Sends that come quicker than this after an accepted one are taps on a slow button, and dropped.
    static constexpr double RESUBMIT_INTERVAL = 2;

    static inline FeedbackRequest* instance = nullptr;

    SCENE_WIDGET(Element, baseObject)
    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    SCENE_PART(ScalePanel, scalePanel, "ui/scale_panel.h")
    SCENE_WIDGET(InputField, feedbackInput)
    SCENE_WIDGET(InputField, emailInput)

    FeedbackRequest() { instance = this; }

    static void Activate() { instance->Init(); }
    static void Deactivate();
    static bool IsActive() { return instance->isVisible(); }

    // Keeps whatever feedback was written before, and fills in the account's address.
    void Init();
    void SubmitFeedback();

    double prevSubmitTime = 0;  // Real time.

public slots:
    void OnClick_Send() { SubmitFeedback(); }
    void OnClick_Cancel() { Deactivate(); }

private:
    Task Upload(QString feedback, QString email);
};
