#pragma once

#include "engine/widgets/widget.h"

// What the user can do about another member. It covers the screen, so that a press beside its panel closes it.
class CtxtMenu : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline CtxtMenu* instance = nullptr;

    SCENE_WIDGET(Label, nameText)
    SCENE_WIDGET(Element, muteButton)
    SCENE_WIDGET(Element, unmuteButton)
    SCENE_WIDGET(Element, ignoreButton)
    SCENE_WIDGET(Element, stopIgnoringButton)
    SCENE_WIDGET(Element, blockButton)
    SCENE_WIDGET(Element, friendButton)
    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    // The middle of the panel's upper edge.
    VIEW_STATE(QPointF, pivot, QPointF())

    CtxtMenu();

    // The point is the middle of a tag's upper edge, in pixels from the screen's top left.
    static void Activate(int userID, double screenX, double screenY) { instance->Init(userID, screenX, screenY); }
    static void Deactivate();
    static bool IsActive() { return instance->isVisible(); }

    // The name tags are left uncovered, so that a tap on another one moves the menu there.
    bool contains(const QPointF& point) const override;

public slots:
    void OnClick_Mute() { SetMuted(true); }
    void OnClick_UnMute() { SetMuted(false); }
    void OnClick_Ignore() { SetIgnored(true); }
    void OnClick_StopIgnoring() { SetIgnored(false); }
    void OnClick_Block();
    void OnClick_Friend();
    void OnClick_Base() { Deactivate(); }

protected:
    void mousePressEvent(QMouseEvent*) override { OnClick_Base(); }

private:
    void Init(int id, double screenX, double screenY);
    void SetMuted(bool muted);
    void SetIgnored(bool ignored);
    void UpdateTags() const;
    static Task AddFriend(int id, QString username);

    int userID = -1;
};
