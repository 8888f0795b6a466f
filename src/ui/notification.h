#pragma once

#include "app/navigation.h"
#include "engine/widgets/widget.h"

// The banner that tells of something for a few seconds, and may lead to a page when tapped.
class Notification : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double NOTIFICATION_DURATION = 5;

    static inline Notification* instance = nullptr;

    SCENE_WIDGET(Label, notificationText)
    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    VIEW_STATE(bool, leadsSomewhere, false)

    void Initialize();
    void ShowNotificaton(const QString& text, Navigation::Page destination = Navigation::Page::None);

public slots:
    void OnClick_Notification();

private:
    Task RunNotification();

    Navigation::Page destinationPage = Navigation::Page::None;
    TaskHandle showing;
};
