#pragma once

#include "net/records.h"
#include "social/user_entry.h"
#include "ui/requestor.h"
#include "ui/sub_page.h"

struct ApiReply;

// Who plays in the open puzzle and who is invited to it. Its host also sees their friends, and invites from here.
// The page is built when a puzzle is put on the board, and kept current from then on whether it shows or not.
class FriendsPage : public SubPage, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { REMOVE_INVITATION, REMOVE_FRIEND, INVITE_FRIEND };

    static inline FriendsPage* instance = nullptr;

    SCENE_WIDGET(Element, hostPanel)  // The join code and the two ways to invite.
    SCENE_WIDGET(Label, joinCodeText)
    SCENE_WIDGET(InputField, usernameInput)
    SCENE_WIDGET(InputField, emailInput)
    SCENE_WIDGET(Element, playingPanel)
    SCENE_WIDGET(Element, invitedPanel)
    SCENE_WIDGET(Element, friendsPanel)
    SCENE_WIDGET(RowList, playingContent)
    SCENE_WIDGET(RowList, invitedContent)
    SCENE_WIDGET(RowList, friendsContent)
    SCENE_REF(QQmlComponent, rowTemplate)

    FriendsPage() { instance = this; }

    void Initialize();
    void InitPlayersList();
    // Offers to invite exactly those friends who neither play nor are invited.
    void UpdateFriendsList();
    // The row goes to its place in the order of names.
    void AddEntryToList(UserEntry::Type type, int userID, const QString& username, UserEntry::Shown shown);
    void RemoveEntryFromList(UserEntry::Type type, int userID);

    // These change the instance's record, and the lists too while it is the open one. Repeating them does nothing.
    void RecordInvited(const InstancePtr& puzzle, int userID, const QString& username);
    void RecordUninvited(const InstancePtr& puzzle, int userID);

    void OnClick_Invite(int userID, const QString& username);
    void OnClick_Remove(UserEntry::Type type, int userID, const QString& username);
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

public slots:
    void OnClick_InviteByUsername();
    void OnClick_InviteByEmail();

private:
    RowList ListOf(UserEntry::Type type) const;
    void InitInvitedList();
    void InitFriendsList();
    void AddEntry(UserEntry::Type type, int userID, const QString& username, UserEntry::Shown shown, int index = -1);
    void ShowOnlyPopulatedLists();
    void Confirm(RequestorTasks task, const QString& term, int userID, const QString& username);

    // social/invitations_sent.cpp
    Task InviteByUsername(QString username);
    Task InviteByEmail(QString address);
    Task InviteFriend(int userID);
    Task CancelInvitation(int userID);
    Task RemoveFriend(int userID);
    bool TakeInInvitation(const InstancePtr& puzzle, const ApiReply& reply, const QString& askedName);
};
