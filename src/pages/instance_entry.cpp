/*
 * Fills one row in a list of puzzle instances and acts on its buttons. The list type given to
 * Init() decides what the buttons say and which page or Main call a click goes to. While the row
 * is shown, a task started by OnEnable() rewrites its texts as their age goes out of date, at the
 * pace that UpdateInfo() returns. Without a puzzle record the row stays unfilled and that task
 * ends at once.
 */
#include "pages/instance_entry.h"

#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "pages/formats.h"
#include "pages/my_puzzles_page.h"
#include "pages/open_puzzles_page.h"
#include "social/join_page.h"

void InstanceEntry::Init(const InstancePtr& instance, Type listType) {
    type = listType;
    instanceInfo = instance;
    instanceID = instance->id;
    puzzleID = instance->puzzle_id;
    puzzleInfo = Main::instance->GetPuzzleInfo(puzzleID);
    if (!puzzleInfo) return Log("InstanceEntry.Init() PuzzleInfo not found for puzzle ID ", puzzleID);
    UpdateInfo(*instance, *puzzleInfo);
    DisplayThumbnail();
}

void InstanceEntry::UpdateInfo(const InstancePtr& instance) {
    if (!instance) return;
    if (const PuzzlePtr puzzle = Main::instance->GetPuzzleInfo(instance->puzzle_id)) UpdateInfo(*instance, *puzzle);
}

// Returns the seconds for which the written age holds, or nothing when no later rewrite is due:
// for an open puzzle, whose third line counts players, and for a plain date.
std::optional<int> InstanceEntry::UpdateInfo(const PuzzleInstanceInfo& instance, const PuzzleInfo& puzzle) {
    isComplete = instance.num_pieces_placed == instance.NumPieces();
    // The share is of connections made, while isComplete above goes by pieces placed.
    const int percent = Percent(instance.num_connections_made, instance.NumConnections());
    titleText.SetText(puzzle.title);
    textLine1.SetText(Tr(ShowsResult() ? "General/num_pieces" : "General/pieces_complete",
                         {{"number", instance.NumPieces()}, {"percent", percent}}));
    textLine2.SetText(Tr("General/host", {{"username", Main::instance->GetUsername(instance.host)}}));
    UpdateButtons(instance, puzzle);

    if (type == Type::Open) {
        UpdatePlayerCountLine();
        return std::nullopt;
    }
    const Age age = GetDateString(ShowsResult() ? instance.completion_time : instance.creation_time, *Main::instance);
    textLine3.SetText(Tr(ShowsResult() ? "General/completed_date" : "General/started_date", {{"date", age.text}}));
    return age.period;
}

void InstanceEntry::UpdateButtons(const PuzzleInstanceInfo& instance, const PuzzleInfo& puzzle) {
    const int userID = Main::instance->userID;
    removeButton.Show(type == Type::Playing);
    if (ShowsResult()) {
        button1.SetText(Tr("General/view"));
        button2.SetText(Tr("General/play_again"));
        // Playing again needs a puzzle that is still in the library or is the user's own.
        button2.Show(puzzle.IsInLibrary() || puzzle.custom_creator_id == userID);
    } else if (type == Type::Invitation) {
        button1.SetText(Tr("General/join"));
        button2.ShowText(Tr("General/decline"));
    } else {
        // An open puzzle that the user already plays in offers to continue, not to join.
        const bool isPlayer = type == Type::Playing || std::ranges::count(instance.players, userID) > 0;
        button1.SetText(Tr(isPlayer ? "General/continue" : "General/join"));
        button2.Hide();
    }
}

void InstanceEntry::SetPlayerCount(int count) {
    // Kept because UpdateInfo() writes the line again from it.
    playerCount = count;
    UpdatePlayerCountLine();
}

void InstanceEntry::UpdatePlayerCountLine() {
    textLine3.SetText(Tr("General/num_players_online", {{"number", playerCount}}));
}

void InstanceEntry::DisplayThumbnail() {
    aspectRatio = puzzleInfo->AspectRatio();
    Main::LoadOrDownloadToImage(Main::instance->ThumbnailPath(puzzleID), thumbnailImage, puzzleInfo->image_version);
}

void InstanceEntry::OnEnable() { StartTask(UpdateContinuously()); }

// A row 59 minutes old waits 60 seconds, then reads 1 hour and waits 3600. Once a day has passed
// the text is a date, no period comes back, and the loop ends.
Task InstanceEntry::UpdateContinuously() {
    // A new row is shown before it is given its record.
    co_await NextFrame();
    if (!puzzleInfo) co_return;
    while (const auto period = UpdateInfo(*instanceInfo, *puzzleInfo)) co_await Seconds(*period);
}

void InstanceEntry::OnClick_Button1() {
    switch (type) {
        case Type::Playing: Main::instance->JoinPuzzle(instanceID, false); break;
        case Type::Invitation: JoinPage::instance->OnClick_JoinByInvitation(instanceID); break;
        case Type::Open: OpenPuzzlesPage::instance->OnClick_JoinOpenPuzzle(instanceID); break;
    }
}

void InstanceEntry::OnClick_Button2() {
    // A row that is neither a result nor an invitation has this button hidden, so it needs no case
    // here.
    if (ShowsResult()) Main::instance->OpenStartPage(puzzleID);
    if (type == Type::Invitation) JoinPage::instance->OnClick_RemoveInvitation(instanceID);
}

void InstanceEntry::OnClick_Remove() { MyPuzzlesPage::instance->OnClick_RemoveInstance(instanceID); }
