/*
 * Declares a row that remembers its user and its list, so that a tap can be handed on without
 * looking either up.
 */
#pragma once

#include "engine/widgets/widget.h"

// A row of the Friends page.
class UserEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    // The list that holds the row.
    enum class Type { Playing, Invited, Friend };

    // What the row displays besides the name; whatever the caller does not set stays hidden.
    struct Shown {
        bool online = false;
        bool allowInvite = false;
        bool allowRemove = false;
    };

    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Element, onlineIcon)
    SCENE_WIDGET(Element, inviteButton)
    SCENE_WIDGET(Element, removeButton)

    void Init(Type listType, int id, const QString& name, Shown shown);
    void ShowInviteButton(bool shown) { inviteButton.Show(shown); }
    const QString& GetUsername() const { return username; }
    int GetUserID() const { return userID; }

public slots:
    void OnClick_Invite();
    void OnClick_Remove();

private:
    // Passed along on removal, so that FriendsPage knows which list the row belongs to.
    Type type = Type::Playing;
    int userID = 0;
    QString username;
};
