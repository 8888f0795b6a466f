/*
 * Fetches the list of open puzzles, shows a row for each and then fills in how many are playing.
 * Initialize limits how often the list is requested, and UpdateOpenPuzzleList replaces the rows
 * once the service answers. The player counts are asked for separately over the network connection
 * and arrive later in PlayerCountsEventReceived, which matches them to rows by instance id.
 */
#include "pages/open_puzzles_page.h"

#include <stdexcept>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/network.h"
#include "pages/instance_entry.h"
#include "wire/json_writer.h"
#include "wire/messages.h"
#include "wire/numbers.h"

namespace {

void RequestPlayerCounts(const std::vector<InstancePtr>& instances) {
    if (instances.empty()) return;
    JsonArray ids;
    for (const InstancePtr& listed : instances) ids.Add(listed->id);
    const JsonObject command{{"command", Command::REQUEST_PLAYER_COUNTS}, {"game_ids", ids}};
    Network::instance->SendCommand(command.Text(Closing::TrailingComma));
}

std::map<int, int> ReadCounts(const Json& counts) {
    std::map<int, int> byInstance;
    for (const auto& [key, value] : counts.Members()) {
        const auto id = ParseInt(key.toStdString());
        const auto count = ParseInt(value.Utf8());
        // One malformed entry rejects the whole message. The counts are all read before the first
        // row is touched, so no row is changed in that case.
        if (!id || !count) throw std::runtime_error("A player count or its game is not a number.");
        byInstance[*id] = *count;
    }
    return byInstance;
}

}  // namespace

void OpenPuzzlesPage::OnEnable() {
    using enum Main::Page;
    const Main::Page left = Main::instance->page;
    // Only these three pages become the target of the back button. Coming from any other leaves
    // the earlier target in place.
    if (left == Home || left == Library || left == MyPuzzles) prevPage = left;
    Initialize();
}

void OpenPuzzlesPage::OnClick_Back() { Main::instance->NavigateToPage(prevPage, true); }

void OpenPuzzlesPage::OnClick_JoinOpenPuzzle(int instanceID) { Main::instance->JoinOpenPuzzle(instanceID); }

void OpenPuzzlesPage::Initialize() {
    // OnEnable and Update both end up here. After a request at 100 seconds, calls up to and
    // including 130 do nothing. The first call passes because the previous time starts at minus
    // infinity.
    if (Clock::Real() - prevUpdateTime <= UPDATE_PERIOD) return;
    // Set before the answer is known, so that repeated calls start no second request and a failed
    // one is not retried until the period is over.
    prevUpdateTime = Clock::Real();
    // If it ended with the page, a quick return would find no list and ask for none.
    Main::instance->StartTask(UpdateOpenPuzzleList());
}

Task OpenPuzzlesPage::UpdateOpenPuzzleList() {
    Log("UpdateOpenPuzzleList()");
    const auto reply = co_await Api::Get("get_open_puzzles");
    // After a failure the previous rows stay, and noneAreOpen keeps its value.
    if (!reply.SucceededOrExplain({}, Fallback::ErrorCode)) co_return;

    std::vector<InstancePtr> instances;
    for (const Json& json : reply["open_puzzles"].Elements()) {
        instances.push_back(std::make_shared<PuzzleInstanceInfo>(json));
    }
    openPuzzlesList = instances;
    // An instance is listed only if its puzzle is known here and has not been removed.
    std::erase_if(openPuzzlesList, [](const InstancePtr& listed) {
        const PuzzlePtr puzzle = Main::instance->GetPuzzleInfo(listed->puzzle_id);
        return !puzzle || puzzle->removed;
    });
    // Read before Populate, so that the names are in place when the rows are built.
    Main::instance->ReadIntoUsernameMap(reply["username_map"]);
    Populate();
    // Sent after Populate, so that the rows exist when the counts arrive. It names the unfiltered
    // instances, and counts for those without a row are ignored.
    RequestPlayerCounts(instances);
}

void OpenPuzzlesPage::Populate() {
    Main::ClearList(openPuzzlesContent);
    for (const InstancePtr& listed : openPuzzlesList) AddEntry(listed);
    noneAreOpen = openPuzzlesList.empty();
}

void OpenPuzzlesPage::AddEntry(const InstancePtr& listed) {
    Log("AddEntry() for instance ", listed->id, ", puzzle id: ", listed->puzzle_id);
    openPuzzlesContent.Add<InstanceEntry>(rowTemplate)->Init(listed, InstanceEntry::Type::Open);
}

void OpenPuzzlesPage::PlayerCountsEventReceived(const Json& message) {
    for (const auto& [instanceID, count] : ReadCounts(message["counts"])) {
        if (InstanceEntry* row = Main::FindInstanceInList(instanceID, openPuzzlesContent)) row->SetPlayerCount(count);
    }
}
