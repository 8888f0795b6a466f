// What the game server has to say of itself, and what becomes of play when it is gone.
#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "ui/notification.h"

namespace {

constexpr std::pair<const char*, const char*> NOTICE_TERMS[] = {
    {"svr_announce_update_brief", "Messages/down_brief_update"},
    {"svr_announce_update_now", "Messages/down_for_update"},
    {"svr_announce_update_1_min", "Messages/update_1_min"},
    {"svr_announce_update_5_min", "Messages/update_5_min"},
};

QString NoticeText(const QString& notice) {
    for (const auto& [code, term] : NOTICE_TERMS) {
        if (notice == code) return Tr(term);
    }
    return notice;
}

// A puzzle that has no other players can go on without the server.
bool IsInSharedPuzzle(const Main& main) { return main.IsPuzzleOpen() && main.puzzleInstance->players.size() > 1; }

}  // namespace

void Main::ShowNotification(const QString& text, Page destination) { notification->ShowNotificaton(text, destination); }

void Main::AnnouncementEventReceived(const Json& message) {
    if (IsInSharedPuzzle(*this)) Requestor::ShowMessage(NoticeText(message["message"].Text()));
}

void Main::DisconnectEventReceived() {
    Log("DisconnectEventReceived()");
    Network::instance->CloseSocket();
    const bool inLobby = page == Page::Workshop;
    // The group is gone with the link, and with it all that the host would say; the workshop has to be entered again.
    if (workshop) {
        workshop.reset();
        UpdateChatState();
    }
    if (IsInSharedPuzzle(*this)) {
        Requestor::ShowMessage(Tr("Messages/connection_lost"));
        ExitPuzzle();
    }
    if (inLobby) {
        Requestor::ShowMessage(Tr("Messages/connection_lost"));
        NavigateHome(true);
    }
}

void Main::LoginOnAnotherDeviceEventReceived(const Json&) {
    Log("LoginOnAnotherDeviceEventReceived()");
    Network::instance->fatalError = true;
    Network::instance->CloseSocket();
    IsPuzzleOpen() ? ExitPuzzle() : NavigateHome(false);
    Requestor::Activate(EXIT, 0, this, Tr("Messages/another_device"), Tr("General/exit"));
}
