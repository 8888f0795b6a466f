#pragma once

#include "engine/widgets/widget.h"

class RequestorListener;

// The one modal dialog. It holds one question at a time: a new one replaces the old, which is then never answered.
class Requestor : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorButton { LeftButton, RightButton, CloseButton };

    static constexpr int FLAG_ALIGN_LEFT = 1;
    static constexpr int FLAG_CLOSE_BUTTON = 2;

    static inline Requestor* instance = nullptr;

    SCENE_WIDGET(Label, text)
    SCENE_WIDGET(Label, button1)
    SCENE_WIDGET(Label, button2)
    SCENE_WIDGET(Element, closeButton)
    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    SCENE_PART(ScalePanel, scalePanel, "ui/scale_panel.h")
    VIEW_STATE(bool, alignLeft, false)
    VIEW_STATE(int, panelWidth, 0)

    Requestor() { instance = this; }

    // The texts are translated already. The listener, if any, gets the task and the data back with the answer.
    static void Activate(int task, int data, RequestorListener* listener, const QString& message,
                         const QString& leftText, const QString& rightText = {}, int flags = 0);
    // A message that is only to be acknowledged.
    static void ShowMessage(const QString& message);
    // Closes the dialog without an answer.
    static void Deactivate() { instance->Close(); }
    // True until the dialog has faded out.
    static bool IsActive() { return instance->isVisible(); }

public slots:
    void LeftButtonPressed() { Answer(LeftButton); }
    void RightButtonPressed() { Answer(RightButton); }
    void CloseButtonPressed() { Answer(CloseButton); }

private:
    friend class RequestorListener;

    struct Request {
        int task = 0;
        int data = 0;
        RequestorListener* listener = nullptr;
    };

    void Close();
    void EnableButtons(bool enabled);
    void Answer(RequestorButton button);

    static Request pending;
};

class RequestorListener {
public:
    // A listener that goes while its question is open, as a row may, is not told the answer.
    virtual ~RequestorListener();

    virtual void RequestorResponse(int task, int data, Requestor::RequestorButton result) = 0;
};
