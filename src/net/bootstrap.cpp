// The one request that brings the account, the library and everything else that the pages show. It runs at start,
// after a log-in and once a day, and is repeated until it works.
#include <QDir>

#include "app/bundled_server.h"
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "net/api.h"
#include "net/library_cache.h"
#include "net/network.h"
#include "pages/intro.h"
#include "pages/settings_page.h"
#include "ui/requestor.h"
#include "voice_wire/names.h"

namespace {

void ReadAccount(Account& account, const Json& reply) {
    account.username = reply["username"].Text();
    account.userID = reply["userID"].Int();
    account.email = reply["email"].Text();
    account.admin = reply["admin"].Flag();
    account.workshop_host = reply["workshop_host"].Flag();
    account.custom_username = reply["custom_username"].Flag();
    account.tutorial_completed = reply["tutorial_completed"].Flag();
    account.terms_accepted = reply["terms_accepted"].Flag();
    account.pref_rotate_pieces = reply["pref_rotate_pieces"].Flag();
    account.pref_allow_auto_sort = reply["pref_allow_auto_sort"].Flag();
    account.pref_show_box = reply["pref_show_box"].Flag();
    account.next_open_puzzle_allowed_time = reply["next_open_puzzle_allowed_time"].Decimal();
    account.creation_time = reply["creation_time"].Decimal();
    account.created_password = reply["created_password"].Flag();
    account.num_puzzles_played = reply["num_puzzles_played"].Int();
    account.num_puzzles_completed_monthly = reply["num_puzzles_completed_monthly"].Int();
    account.num_puzzles_completed = reply["num_puzzles_completed"].Int();
    account.num_pieces_connected = reply["num_pieces_connected"].Int();
    account.num_pieces_connected_monthly = reply["num_pieces_connected_monthly"].Int();
    account.contact_url = reply["contact_url"].Text();
    account.create_open_puzzle_period = reply["create_open_puzzle_period"].Int();
}

// The term that says what is wrong with a reply, or null if it can be read.
const char* Trouble(const ApiReply& reply) {
    if (reply.web.isUntrusted) {
        LogError("Error fetching connection data: ", reply.web.error);
        return "Messages/certificate_not_trusted";
    }
    if (reply.web.isNetworkError) return "Messages/trouble_connecting";
    // A service that makes a user for each new device makes only so many for one address.
    if (reply.Code() == "too_many_attempts") return "Messages/too_many_attempts";
    if (reply.web.isHttpError) return "Messages/trouble_accessing_data";
    // A refusal has none of the keys, and would be taken for an account without a name.
    if (reply.json.IsObject() && reply["success"].Utf8() != "false") return nullptr;
    Log("Error fetching connection data: the reply does not describe an account.");
    return "Messages/problem_fetching_data";
}

// Why the app's own server does not run; empty while it does, or while another serves.
QString OwnServerProblem() {
    const BundledServer* server = BundledServer::instance;
    return server ? server->Problem() : QString();
}

// When the app's own server does not start, its reason is more use to the player than the road's.
QString Explain(const char* trouble) {
    const QString problem = OwnServerProblem();
    if (std::string_view(trouble) != "Messages/trouble_connecting" || problem.isEmpty()) return Tr(trouble);
    return Tr("Messages/own_server_does_not_start", {{"reason", problem}});
}

void TellAndQuit(const QString& message) {
    Requestor::Activate(Main::EXIT, 0, Main::instance, message, Tr("General/okay"));
}

}  // namespace

void Main::Connect() {
    bootstrap.Stop();
    bootstrap = StartTask(Bootstrap());
}

void Main::RefreshConnection() {
    if (Clock::Real() - prevConnectTime < REFRESH_CONNECTION_PERIOD) return;
    Log("Refreshing connection");
    Network::instance->CloseSocket();
    Connect();
}

// Without its own server the app has nothing to show, so it says why on the Loading page, as at start, and runs the
// bootstrap again, which goes home once the server is back. A puzzle played alone goes on until it is left.
void Main::WatchOwnServer() {
    if (page == Page::Loading || page == Page::None || IsPuzzleOpen() || OwnServerProblem().isEmpty()) return;
    Log("The bundled server does not come back, so the Loading page says why");
    if (workshop) ExitWorkshop();
    // It is offered again when the bootstrap ends.
    Intro::instance->Hide();
    loadingText.SetText(Explain("Messages/trouble_connecting"));
    NavigateToPage(Page::Loading, false);
    Connect();
}

Task Main::Bootstrap() {
    while (true) {
        const auto reply = co_await Api::Get("connect", {{"cached_puzzle_library_version", LibraryCache::Version()}});
        const char* trouble = Trouble(reply);
        if (!trouble) {
            if (TakeInBootstrap(reply.json)) FinishBootstrap();
            co_return;
        }
        loadingText.SetText(Explain(trouble));
        co_await RealSeconds(RETRY_DELAY);
    }
}

bool Main::TakeInBootstrap(const Json& reply) {
    // Not before now, so that the rows on the pages keep their records for as long as the service is away.
    ClearRecords();
    if (reply["required_client_version"].Int() > CLIENT_VERSION) {
        TellAndQuit(Tr("Messages/version_obsolete"));
        return false;
    }
    // What was removed belongs to the account: after a log-in into another one, only the service's word counts.
    if (reply["userID"].Int() != userID) removed_instances.clear();
    ReadAccount(*this, reply);
    friends = reply["friends"].IdList();
    ReadServiceFacts(reply);
    Network::instance->segmentID = reply["segment_id"].Int();
    userVoiceID = QString::fromStdString(VoiceAccountName(Network::instance->segmentID, userID));
    Log("Username: ", username, ", email: ", email, ", puzzle_images_dir: ", puzzle_images_dir,
        ", puzzle_thumbnails_dir: ", puzzle_thumbnails_dir, ", creation_time: ", creation_time,
        ", num_puzzles_played: ", num_puzzles_played, ", num_puzzles_completed: ", num_puzzles_completed,
        ", num_pieces_connected: ", num_pieces_connected);

    const Json library = LibraryCache::Resolve(reply);
    if (!library.Exists()) {
        TellAndQuit("Could not load puzzle library. Please try again.");
        return false;
    }
    ReadLibrary(library);
    ReadUserRecords(reply);
    Network::instance->CompileServerList(reply);
    for (const QString& directory : {puzzle_images_dir, puzzle_thumbnails_dir, puzzle_state_dir}) {
        QDir().mkpath(CachePath(directory));
    }
    return true;
}

void Main::FinishBootstrap() {
    if ((Preferences::GetInt("voiceMuted") != 0) != voiceMuted) OnClick_Mute(false);
    Network::instance->Connect();
    SetUpMenu();
    PopulateUI();
    settingsPage->Initialize();
    prevConnectTime = Clock::Real();
    StartTask(SavePreferencesAfterDelay());
    NavigateHome(false);
    Intro::Activate();
}
