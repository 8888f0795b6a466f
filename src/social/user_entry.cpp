/*
 * Fills a row with a user and the controls allowed for them, and passes taps on to FriendsPage
 * together with the user's id and name.
 */
#include "social/user_entry.h"

#include "social/friends_page.h"

void UserEntry::Init(Type listType, int id, const QString& name, Shown shown) {
    type = listType;
    userID = id;
    username = name;
    usernameText.SetText(name);
    onlineIcon.Show(shown.online);
    inviteButton.Show(shown.allowInvite);
    removeButton.Show(shown.allowRemove);
}

void UserEntry::OnClick_Invite() { FriendsPage::instance->OnClick_Invite(userID, username); }
void UserEntry::OnClick_Remove() { FriendsPage::instance->OnClick_Remove(type, userID, username); }
