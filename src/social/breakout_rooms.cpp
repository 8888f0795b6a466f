// The host's rooms: making them from recent puzzles, sending members to them one by one or dealt over the selected
// rooms, and following their progress, which whoever plays in a room reports in steps of ten percent.
#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/relay.h"
#include "pages/formats.h"
#include "social/breakout_entries.h"
#include "social/workshop_page.h"

namespace {

constexpr int HOUR = 3600;
constexpr int DAY = 86400;
constexpr int PROGRESS_STEP = 10;  // Percent.

// Refers to the live state, which can become empty while a task waits, so the tasks below look
// again after a co_await before they use it.
const std::optional<WorkshopInfo>& CurrentWorkshop() { return Main::instance->workshop; }

int RoomOfOwnUser() { return CurrentWorkshop() ? CurrentWorkshop()->RoomOf(Main::instance->userID) : -1; }

// What a room is called wherever the host meets it, on its tile and among each member's choices: a fixed name, the
// same in every language.
QString RoomName(int roomNumber) { return QString("Breakout %1").arg(roomNumber); }

// What the lobby tells a member, who may have a room or not, while the rooms are open or closed.
const char* MemberHint(bool hasRoom, bool roomsOpen) {
    if (roomsOpen) return hasRoom ? "Workshop Page/lobby_hint_room_open" : "Workshop Page/lobby_hint_rooms_open";
    return hasRoom ? "Workshop Page/lobby_hint_room_given" : "Workshop Page/lobby_hint";
}

// Fits the thumbnail's shape to the picture's, and fetches it.
void ShowThumbnail(const PuzzlePtr& puzzle, Picture* picture, QProperty<double>& aspectRatio) {
    // Without a puzzle the picture and its shape stay as they are.
    if (!puzzle) return;
    aspectRatio = puzzle->AspectRatio();
    Main::LoadOrDownloadToImage(Main::instance->ThumbnailPath(puzzle->id), picture, puzzle->image_version);
}

}  // namespace

// ---- Candidates ----

void BreakoutCandidateEntry::Init(const InstancePtr& instance) {
    // With no instance, or no puzzle record for it, the row is still made but stays blank:
    // UpdateInfo and DisplayThumbnail return early and the ids remain 0.
    instanceInfo = instance;
    puzzleInfo = instance ? Main::instance->GetPuzzleInfo(instance->puzzle_id) : nullptr;
    UpdateInfo(instanceInfo, puzzleInfo);
    DisplayThumbnail(puzzleInfo);
}

void BreakoutCandidateEntry::UpdateInfo(const InstancePtr& instance) {
    if (instance) UpdateInfo(instance, Main::instance->GetPuzzleInfo(instance->puzzle_id));
}

void BreakoutCandidateEntry::UpdateInfo(const InstancePtr& instance, const PuzzlePtr& puzzle) {
    // Both records are needed, the puzzle for the title and the instance for the piece counts and
    // the start time.
    if (!instance || !puzzle) return;
    instanceID = instance->id;
    puzzleID = puzzle->id;
    titleText.SetText(puzzle->title);
    textLine1.SetText(Tr("General/num_pieces", {{"number", instance->NumPieces()}}));
    textLine2.SetText(
        Tr("General/percent_complete", {{"percent", Percent(instance->num_pieces_placed, instance->NumPieces())}}));
    textLine3.SetText(Tr("General/started_date", {{"date", GetDateString(instance->creation_time)}}));
}

void BreakoutCandidateEntry::DisplayThumbnail(const PuzzlePtr& puzzle) {
    ShowThumbnail(puzzle, thumbnailImage, aspectRatio);
}

QString BreakoutCandidateEntry::GetDateString(int serverTime) {
    const Main& main = *Main::instance;
    // Computed in 64 bits so that the difference cannot overflow. An age of 7300 seconds gives
    // 7300 / 3600 = 2 hours, and 90000 seconds is past a day and gives the date. A start time
    // ahead of the server's clock makes the age negative and reads as less than an hour.
    const qint64 age = qint64{main.GetCurrentServerTime()} - serverTime;
    if (age < HOUR) return Tr("General/less_than_hour");
    if (age < DAY) return Tr("General/hours_ago", {{"hours", static_cast<int>(std::max<qint64>(1, age / HOUR))}});
    return FormatDate(serverTime, main);
}

void BreakoutCandidateEntry::OnClick_AddButton() { WorkshopPage::instance->AddBreakoutPuzzle(instanceID); }

void WorkshopPage::AddBreakoutCandidateEntry(const InstancePtr& instance) {
    breakoutCandidatesContent.Add<BreakoutCandidateEntry>(breakoutCandidateTemplate)->Init(instance);
}

void WorkshopPage::AddBreakoutPuzzle(int instanceID) { StartTask(MakeRoom(instanceID)); }

// Asks the server first and changes the page only once it has agreed, so a refused request leaves
// the lists as they were. The workshop is tested after the wait, as it may have been left
// meanwhile.
Task WorkshopPage::MakeRoom(int instanceID) {
    if (!co_await ModifyWorkshop("add_breakout_puzzle", instanceID, {}) || !CurrentWorkshop()) co_return;
    // The position in this list gives the room its number, so new rooms go at the end, and this
    // has to happen before CompileBreakoutPuzzleList counts them.
    Main::instance->workshop->puzzles.push_back(instanceID);
    // The puzzle is a room now, so it is no longer offered as a candidate.
    for (BreakoutCandidateEntry* row : breakoutCandidatesContent.Rows<BreakoutCandidateEntry>()) {
        if (row->instanceID != instanceID) continue;
        breakoutCandidatesContent.Remove(row);
        break;
    }
    if (const InstancePtr instance = Main::instance->GetInstanceInfo(instanceID)) {
        // With two tiles on show, the new one becomes Breakout 3.
        AddBreakoutPuzzleEntry(instance, breakoutPuzzlesContent.Count() + 1);
    }
    CompileBreakoutPuzzleList();
    UpdateEmptyMessages();
}

// ---- Room tiles ----

void BreakoutPuzzleEntry::Init(const InstancePtr& instance, int roomNumber) {
    // Set before UpdateInfo, which writes the room number into the title.
    index = roomNumber;
    instanceInfo = instance;
    puzzleInfo = instance ? Main::instance->GetPuzzleInfo(instance->puzzle_id) : nullptr;
    UpdateInfo(instanceInfo, puzzleInfo);
    DisplayThumbnail(puzzleInfo);
    // Starts unselected with the overlay hidden. The page is not notified, as this is no choice of
    // the host's.
    Deselect(false);
}

void BreakoutPuzzleEntry::UpdateInfo() {
    if (instanceInfo) UpdateInfo(instanceInfo, Main::instance->GetPuzzleInfo(instanceInfo->puzzle_id));
}

void BreakoutPuzzleEntry::UpdateInfo(const InstancePtr& instance, const PuzzlePtr& puzzle) {
    if (!instance || !puzzle) return;
    const Main& main = *Main::instance;
    instanceID = instance->id;
    puzzleID = puzzle->id;
    int assigned = 0;
    int playing = 0;
    for (const WorkshopMemberEntry* row : WorkshopPage::instance->membersContent.Rows<WorkshopMemberEntry>()) {
        // Goes by what each member's dropdown shows, not by the workshop's assignments. A dropdown
        // therefore has to be brought up to date before the tiles are, as AssignRoom does.
        if (row->GetBreakoutInstanceID() != instanceID) continue;
        ++assigned;
        const UserInfo* member = Main::GetUserInfo(row->userID, main.workshop_member_info_list);
        // Members whose record is not online count as playing, the same reading that
        // UpdateMembersList uses for its rows. A member without a record counts as assigned only.
        // With three assigned, one of them online, the tile shows 2 of 3.
        if (member && !member->online) ++playing;
    }
    titleText.SetText(RoomName(index) + ": " + puzzle->title);
    textLine1.SetText(Tr("General/ratio_playing", {{"number", playing}, {"total", assigned}}));
    textLine2.SetText(Tr("General/num_pieces", {{"number", instance->NumPieces()}}));
    textLine3.SetText(
        Tr("General/percent_complete", {{"percent", Percent(instance->num_pieces_placed, instance->NumPieces())}}));
}

void BreakoutPuzzleEntry::DisplayThumbnail(const PuzzlePtr& puzzle) {
    ShowThumbnail(puzzle, thumbnailImage, aspectRatio);
}

// The page is notified for a single click. Changes to many tiles pass false and refresh the button
// text once at the end.
void BreakoutPuzzleEntry::Select(bool notify) {
    selected = true;
    selectionOverlay.Show();
    if (notify) WorkshopPage::instance->BreakoutPuzzleSelectionModified();
}

void BreakoutPuzzleEntry::Deselect(bool notify) {
    selected = false;
    selectionOverlay.Hide();
    if (notify) WorkshopPage::instance->BreakoutPuzzleSelectionModified();
}

void BreakoutPuzzleEntry::OnClick() { selected ? Deselect(true) : Select(true); }

void BreakoutPuzzleEntry::OnClick_JoinButton() { WorkshopPage::instance->AdminJoinBreakout(instanceID); }

void WorkshopPage::AddBreakoutPuzzleEntry(const InstancePtr& instance, int roomNumber) {
    breakoutPuzzlesContent.Add<BreakoutPuzzleEntry>(breakoutPuzzleTemplate)->Init(instance, roomNumber);
}

void WorkshopPage::UpdateBreakoutPuzzleEntries() {
    for (BreakoutPuzzleEntry* tile : breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>()) tile->UpdateInfo();
}

// Gives null when no tile shows the instance, so callers have to test the result.
BreakoutPuzzleEntry* WorkshopPage::GetBreakoutPuzzleEntry(int instanceID) const {
    const auto tiles = breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>();
    const auto found = std::ranges::find(tiles, instanceID, &BreakoutPuzzleEntry::instanceID);
    return found == tiles.end() ? nullptr : *found;
}

int WorkshopPage::GetNumSelectedBreakoutPuzzles() const {
    return static_cast<int>(
        std::ranges::count(breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>(), true, &BreakoutPuzzleEntry::selected));
}

void WorkshopPage::OnClick_SelectAllBreakoutPuzzles() {
    for (BreakoutPuzzleEntry* tile : breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>()) tile->Select(false);
    UpdateAssignButtonText();
}

void WorkshopPage::OnClick_SelectNoneBreakoutPuzzles() {
    for (BreakoutPuzzleEntry* tile : breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>()) tile->Deselect(false);
    UpdateAssignButtonText();
}

void WorkshopPage::AdminJoinBreakout(int instanceID) {
    // The host needs no assignment and does not wait for the rooms to be open, unlike the members'
    // button in UpdateEnterBreakoutButton.
    if (const auto& workshop = CurrentWorkshop()) Main::instance->JoinPuzzleByWorkshop(instanceID, workshop->id);
}

void WorkshopPage::CompileBreakoutPuzzleList() {
    // The index in this list is the room number, with "None" at 0: two rooms give "None",
    // "Breakout 1", "Breakout 2". GetBreakoutInstanceID relies on that, so nothing may be put in
    // between.
    breakoutPuzzleList = {"None"};
    const int rooms = CurrentWorkshop() ? static_cast<int>(CurrentWorkshop()->puzzles.size()) : 0;
    for (int room = 1; room <= rooms; ++room) breakoutPuzzleList.append(RoomName(room));
    // Each row holds its own options, so all of them are given the new list and then set to their
    // member's room again.
    for (WorkshopMemberEntry* row : membersContent.Rows<WorkshopMemberEntry>()) row->UpdateBreakoutDropdown();
}

// ---- Members ----

void WorkshopMemberEntry::Init(int user, bool inRoom) {
    // Set before the dropdown is filled, because its value is looked up by this id.
    userID = user;
    inPuzzle = inRoom;
    UpdateBreakoutDropdown();
    UpdateInfo(inRoom);
}

void WorkshopMemberEntry::UpdateBreakoutDropdown() {
    breakoutDropdown.SetOptions(WorkshopPage::instance->breakoutPuzzleList);
    // The choice is taken from the workshop's assignments again once the options are in place, so
    // it does not depend on what the dropdown did with its old index.
    UpdateBreakoutDropdownValue();
}

void WorkshopMemberEntry::UpdateBreakoutDropdownValue() {
    const auto& workshop = CurrentWorkshop();
    // A member without a room, or a page without a workshop, gets index 0, which is "None".
    breakoutDropdown.SetIndex(workshop ? workshop->RoomNumber(workshop->RoomOf(userID)) : 0);
}

void WorkshopMemberEntry::UpdateInfo(bool inRoom) {
    inPuzzle = inRoom;
    const QString name = Main::instance->GetUsername(userID);
    // The name is looked up again on each update, and the row is marked while the member is in a
    // room.
    usernameText.SetText(inRoom ? name + " (" + Tr("General/breakout_word") + ")" : name);
}

int WorkshopMemberEntry::GetBreakoutInstanceID() const {
    const auto& workshop = CurrentWorkshop();
    const int choice = breakoutDropdown.Index();
    // Index 0 is "None", and an index beyond the rooms counts as none too, which keeps the lookup
    // below within the list. Choice 2 gives puzzles[1].
    if (!workshop || choice <= 0 || choice > std::ssize(workshop->puzzles)) return WorkshopInfo::NO_ROOM;
    return workshop->puzzles[choice - 1];
}

void WorkshopMemberEntry::OnChange_BreakoutPuzzle() {
    const auto& workshop = CurrentWorkshop();
    Log("breakoutDropdown.value: ", breakoutDropdown.Index(),
        ", Main.instance.workshop.puzzles count: ", workshop ? workshop->puzzles.size() : 0);
    // The dropdown already shows the choice, so AssignRoom is told not to set it.
    WorkshopPage::instance->SetBreakoutPuzzle(userID, GetBreakoutInstanceID(), false);
}

// Matches the rows against the member records without building the list anew, so rows that stay
// keep their place and dropdown. With rows for 4 and 5 and records for 5 and 6, row 4 is removed,
// row 5 is updated and a row for 6 is added.
void WorkshopPage::UpdateMembersList() {
    const Main& main = *Main::instance;
    if (!main.workshop) return;
    std::vector<UserInfo> waiting;
    for (const UserInfo& member : main.workshop_member_info_list) {
        // The host is not dealt to rooms and gets no row.
        if (member.id != main.workshop->host) waiting.push_back(member);
    }
    for (WorkshopMemberEntry* row : membersContent.Rows<WorkshopMemberEntry>()) {
        const auto found = std::ranges::find(waiting, row->userID, &UserInfo::id);
        if (found == waiting.end()) {
            membersContent.Remove(row);
            continue;
        }
        // Has to come before the erase, which invalidates found.
        row->UpdateInfo(!found->online);
        waiting.erase(found);
    }
    // Whoever is left over had no row yet.
    for (const UserInfo& newcomer : waiting) AddMemberEntry(newcomer.id, !newcomer.online);
    UpdateEmptyMessages();
    UpdateAssignButtonText();
}

void WorkshopPage::AddMemberEntry(int userID, bool inPuzzle) {
    membersContent.Add<WorkshopMemberEntry>(memberTemplate, 0)->Init(userID, inPuzzle);
}

WorkshopMemberEntry* WorkshopPage::GetWorkshopMemberEntry(int userID) const {
    const auto rows = membersContent.Rows<WorkshopMemberEntry>();
    const auto found = std::ranges::find(rows, userID, &WorkshopMemberEntry::userID);
    return found == rows.end() ? nullptr : *found;
}

// Both numbers are read from the page as it is now, so call this after the rows or the selection
// have changed.
void WorkshopPage::UpdateAssignButtonText() {
    assignButtonText.SetText(Tr("Workshop Page/assign_members", {{"num_members", membersContent.Count()},
                                                                 {"num_puzzles", GetNumSelectedBreakoutPuzzles()}}));
}

// ---- Sending members to rooms ----

void WorkshopPage::SetBreakoutPuzzle(int userID, int instanceID, bool updateDropdown) {
    // Returns at once, while the request goes on as a task. Callers cannot rely on the assignment
    // being in place afterwards.
    StartTask(AssignRoom(userID, instanceID, updateDropdown));
}

// Once the server has agreed, the steps go from the stored state outwards: the host's own copy,
// the message to the member, the dropdown, then the tiles. The dropdown is read from the copy and
// the tiles count the dropdowns, so that order matters.
Task WorkshopPage::AssignRoom(int userID, int instanceID, bool updateDropdown) {
    if (!co_await ModifyWorkshop("assign_breakout_puzzle", userID, QString::number(instanceID))) co_return;
    if (!CurrentWorkshop()) co_return;
    Main::instance->workshop->Assign(userID, instanceID);
    // Handled by SetBreakoutPuzzleEventReceived on the member's side, which reads the room under
    // the same key.
    Relay::ToUser(userID, JsonObject{{"command", RelayedEvent::WORKSHOP_SET_BREAKOUT_PUZZLE},
                                     {"breakout_puzzle", instanceID},
                                     {"sender_user_id", Main::instance->userID}}
                              .Text(Closing::TrailingComma));
    // Looked up only now, as the row may have been removed during the wait; null then skips it.
    if (WorkshopMemberEntry* row = updateDropdown ? GetWorkshopMemberEntry(userID) : nullptr) {
        row->UpdateBreakoutDropdownValue();
    }
    // The room that the member has left is brought up to date too, so that no tile counts them twice.
    UpdateBreakoutPuzzleEntries();
}

void WorkshopPage::OnClick_AssignButton() {
    // Tests for members first, so with neither members nor selected rooms only this message
    // appears.
    if (membersContent.Count() == 0) return Requestor::ShowMessage(Tr("Messages/no_members_assigned"));
    if (GetNumSelectedBreakoutPuzzles() == 0) return Requestor::ShowMessage(Tr("Messages/select_breakout_puzzles"));
    StartTask(AssignBreakoutPuzzles());
}

Task WorkshopPage::AssignBreakoutPuzzles() {
    // Ids are collected before the first wait and not rows or tiles, since the lists on the page
    // may change while the requests run.
    std::vector<int> rooms;
    for (const BreakoutPuzzleEntry* tile : breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>()) {
        if (tile->selected) rooms.push_back(tile->instanceID);
    }
    std::vector<int> members;
    for (const WorkshopMemberEntry* row : membersContent.Rows<WorkshopMemberEntry>()) members.push_back(row->userID);
    if (rooms.empty()) co_return;
    // Chance decides both who goes together and which rooms get the extra members. Five members
    // over two rooms take the indices 0, 1, 0, 1, 0, so the first room after shuffling gets three
    // and the other two.
    Main::Shuffle(rooms);
    Main::Shuffle(members);
    // One request at a time, so that the rooms' shares differ by one member at most whatever fails.
    for (size_t i = 0; i < members.size(); ++i) co_await AssignRoom(members[i], rooms[i % rooms.size()], true);
}

// ---- The member's side ----

void WorkshopPage::UpdateEnterBreakoutButton() {
    const auto& workshop = CurrentWorkshop();
    const bool hasRoom = workshop && RoomOfOwnUser() != WorkshopInfo::NO_ROOM;
    const bool roomsOpen = workshop && workshop->rooms_open;
    // The button needs both an assignment and open rooms. In the other cases it is hidden and the
    // hint tells the member where things stand.
    enterBreakoutButton.Show(hasRoom && roomsOpen);
    memberHint = MemberHint(hasRoom, roomsOpen);
}

void WorkshopPage::OnClick_EnterBreakout() {
    if (const int room = RoomOfOwnUser(); room != WorkshopInfo::NO_ROOM) {
        Main::instance->JoinPuzzleByWorkshop(room, CurrentWorkshop()->id);
    }
}

void WorkshopPage::SetBreakoutPuzzleEventReceived(const Json& event) {
    // Only the host hands out rooms, so an event from anyone else is ignored.
    if (!IsFromHost(event)) return;
    // Changes this member's own copy, which the button below is then worked out from.
    Main::instance->workshop->Assign(Main::instance->userID, event["breakout_puzzle"].Int());
    UpdateEnterBreakoutButton();
}

// Reports to the host only when the progress enters a higher step. From 19.6 to 20.1 percent the
// steps are 19 / 10 = 1 and 20 / 10 = 2, so it is sent; from 21 to 29 both are 2 and nothing is. A
// jump over several steps makes one report. The message carries the number of pieces, from which
// the host's tile works out its own percentage.
void WorkshopPage::ProgressHandler(float before, float after, int numPiecesPlaced) {
    const Main& main = *Main::instance;
    if (!main.workshop || !main.puzzleInstance) return;
    if (static_cast<int>(after) / PROGRESS_STEP <= static_cast<int>(before) / PROGRESS_STEP) return;
    Relay::ToUser(main.workshop->host,
                  Relay::Event(RelayedEvent::WORKSHOP_PUZZLE_PROGRESS, {{"puzzle_instance_id", main.puzzleInstance->id},
                                                                        {"num_pieces_placed", numPiecesPlaced}}));
}

// Only a member's report of one of the rooms counts: anyone else could make the host's tiles say anything.
void WorkshopPage::PuzzleProgressEventReceived(const Json& event) {
    const auto& workshop = CurrentWorkshop();
    const int sender = event["sender_user_id"].Int();
    const int instanceID = event["puzzle_instance_id"].Int();
    const bool fromMember = workshop && (sender == workshop->host || std::ranges::count(workshop->members, sender) > 0);
    // The report matters on the host's page alone, and RoomNumber gives 0 for an instance that is
    // not one of the workshop's rooms.
    if (!fromMember || workshop->host != Main::instance->userID || workshop->RoomNumber(instanceID) == 0) {
        return;
    }
    const InstancePtr room = Main::instance->GetInstanceInfo(instanceID);
    if (!room) return;
    // The record is changed before the tile is refreshed, because UpdateInfo takes its figures
    // from records and not from the event. Without a tile the record is still brought up to date.
    room->num_pieces_placed = event["num_pieces_placed"].Int();
    if (BreakoutPuzzleEntry* tile = GetBreakoutPuzzleEntry(instanceID)) tile->UpdateInfo();
}
