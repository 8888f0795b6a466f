/*
 * Shows a menu for one member beside their name tag and carries out what is chosen there. Init
 * fills it for a user, and the click handlers act on that stored userID. Each choice closes the
 * menu first; muting and ignoring then refresh the member's tags in every player list.
 */
#include "social/ctxt_menu.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "social/player_list.h"
#include "ui/gui_transition.h"

namespace {

constexpr double DISTANCE_FROM_TAG_TOP = 40;

}  // namespace

CtxtMenu::CtxtMenu() {
    instance = this;
    // A QQuickItem accepts no mouse buttons by default, and mousePressEvent would never be called.
    setAcceptedMouseButtons(Qt::AllButtons);
}

void CtxtMenu::Init(int id, double screenX, double screenY) {
    Log("CtxtMenu Init() called for userID ", id, ", coords ", screenX, ",", screenY);
    const Main& main = *Main::instance;
    userID = id;
    nameText.SetText(main.GetUsername(id));
    muteButton.Show(!Main::UserIsLocalMuted(id));
    unmuteButton.Show(Main::UserIsLocalMuted(id));
    ignoreButton.Show(!Main::UserIsIgnored(id));
    stopIgnoringButton.Show(Main::UserIsIgnored(id));
    blockButton.Show(main.MayRemovePlayers());
    friendButton.Show(!main.IsFriend(id));
    // A tag whose upper edge is at y 100 puts the panel's upper edge at 140, with the same x.
    pivot = mapFromScene({screenX, screenY}) + QPointF(0, DISTANCE_FROM_TAG_TOP);

    Show();
    transition->StartTransition(0, 1, 1, 1, false, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Smooth);
    Element(this).Relayout();
}

void CtxtMenu::Deactivate() { instance->transition->FadeOut(); }

// Qt asks this when it delivers a press. False over a tag lets the press through to the list,
// while the gaps between tags still belong to the menu.
bool CtxtMenu::contains(const QPointF& point) const {
    return std::ranges::none_of(PlayerList::all, [&](const PlayerList* list) {
        const QPointF inList = mapToItem(list, point);
        return list->childAt(inList.x(), inList.y()) != nullptr;
    });
}

void CtxtMenu::SetMuted(bool muted) {
    Deactivate();
    Main::SetUserLocalMuteState(userID, muted);
    Main::instance->SetUserLocalVoiceMuteState(userID, muted);
    UpdateTags();
}

void CtxtMenu::SetIgnored(bool ignored) {
    Deactivate();
    Main::SetUserIgnoreState(userID, ignored);
    UpdateTags();
}

void CtxtMenu::UpdateTags() const {
    for (PlayerList* list : PlayerList::all) list->UpdateUserState(userID);
}

void CtxtMenu::OnClick_Block() {
    Deactivate();
    Main::instance->ConfirmRemovePlayer(userID, Main::instance->GetUsername(userID));
}

void CtxtMenu::OnClick_Friend() {
    Deactivate();
    Main::instance->StartTask(AddFriend(userID, nameText.Text()));
}

// Static, with its own copies of id and name, because the menu may have moved to another member
// before the reply comes.
Task CtxtMenu::AddFriend(int id, QString username) {
    const auto reply = co_await Api::Get("add_friend", {{"friend_user_id", id}},
                                         {.logPrefix = "OnClick_Friend() web request returned: "});
    if (reply.SucceededOrExplain({}, Fallback::ErrorCode)) Main::AddFriend(id, username);
}
