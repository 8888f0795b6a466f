/*
 * Keeps two lists of instance rows, in progress and completed, in step with what the user plays,
 * finishes and removes. Populate rebuilds both through ShowMore, which adds the most recent
 * instances that have no row yet. Later reports either rewrite a row in place or move it to the
 * top, and a removal goes through a confirmation and the service before the row disappears. A
 * panel is visible only while its list has rows.
 */
#include "pages/my_puzzles_page.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "pages/instance_entry.h"

void MyPuzzlesPage::Populate() {
    Main::ClearList(inProgressContent);
    Main::ClearList(completedContent);
    ShowMore(false, INITIAL_LIST_SIZE);
    ShowMore(true, INITIAL_LIST_SIZE);
}

void MyPuzzlesPage::ShowMore(bool completed, int numToAdd) {
    Main& main = *Main::instance;
    const RowList list = completed ? completedContent : inProgressContent;
    // This sorts Main's own list and not a copy, so its order changes for all code that reads it.
    std::ranges::sort(main.puzzle_instance_list, std::greater(), &PuzzleInstanceInfo::LastActivity);

    // Play reorders the rows, so those shown need not be the first of the sorted list.
    std::vector<InstancePtr> waiting = main.puzzle_instance_list;
    // Left over are the instances of the wanted kind that are neither removed nor already in a
    // row.
    std::erase_if(waiting, [&](const InstancePtr& own) {
        return own->IsCompleted() != completed || main.IsInstanceRemoved(own->id) ||
               Main::FindInstanceInList(own->id, list);
    });
    // With 6 waiting and 4 to add, four rows appear and the panel for more stays, as 6 > 4. The
    // next call asks for 8, finds 2, adds both and hides the panel.
    for (int i = 0; i < std::min<int>(numToAdd, waiting.size()); ++i) AddEntry(waiting[i], list);
    (completed ? showMoreCompletePanel : showMoreInProgressPanel).Show(std::ssize(waiting) > numToAdd);
    ShowOnlyPopulatedLists();
}

void MyPuzzlesPage::AddEntry(const InstancePtr& added, RowList list, int index) {
    list.Add<InstanceEntry>(rowTemplate, index)->Init(added, InstanceEntry::Type::Playing);
}

void MyPuzzlesPage::ShowOnlyPopulatedLists() {
    inProgressPanel.Show(GetNumPuzzlesInProgress() > 0);
    completedPanel.Show(GetNumPuzzlesCompleted() > 0);
}

void MyPuzzlesPage::MoveToTopOf(RowList list, const InstancePtr& moved) {
    // The old row goes first, so that an instance never has a row in both lists or two in the same
    // one.
    Main::RemoveInstanceFromList(moved->id, inProgressContent);
    AddEntry(moved, list, 0);
    ShowOnlyPopulatedLists();
}

void MyPuzzlesPage::RecordPuzzlePlayed(const InstancePtr& played) {
    const auto rows = inProgressContent.Rows<InstanceEntry>();
    // A row already on top is only rewritten. Any other is replaced by a new one at the top, which
    // also covers an instance that had no row.
    if (!rows.empty() && rows.front()->instanceID == played->id) return rows.front()->UpdateInfo(played);
    MoveToTopOf(inProgressContent, played);
}

void MyPuzzlesPage::RecordPuzzleFinished(const InstancePtr& finished) {
    if (InstanceEntry* row = Main::FindInstanceInList(finished->id, completedContent)) return row->UpdateInfo(finished);
    MoveToTopOf(completedContent, finished);
}

void MyPuzzlesPage::UpdateInProgressEntry(const InstancePtr& changed) {
    // An instance without a row here, perhaps because it is still waiting behind the button for
    // more, needs no update: its row is filled when ShowMore adds it.
    if (InstanceEntry* row = Main::FindInstanceInList(changed->id, inProgressContent)) row->UpdateInfo(changed);
}

void MyPuzzlesPage::RemoveEntry(int instanceID) {
    Main::RemoveInstanceFromList(instanceID, inProgressContent);
    Main::RemoveInstanceFromList(instanceID, completedContent);
    ShowOnlyPopulatedLists();
}

void MyPuzzlesPage::OnClick_RemoveInstance(int instanceID) {
    // The instance's id travels with the question and comes back as data in RequestorResponse, so
    // the page need not remember which row was clicked.
    Requestor::Activate(REMOVE_INSTANCE, instanceID, this, Tr("Messages/confirm_remove_instance"), Tr("General/yes"),
                        Tr("General/no"));
}

void MyPuzzlesPage::RequestorResponse(int task, int data, Requestor::RequestorButton result) {
    // Started on Main, so that the request does not belong to this page's own tasks.
    if (task == REMOVE_INSTANCE && result == Requestor::LeftButton) Main::instance->StartTask(RemoveInstance(data));
}

Task MyPuzzlesPage::RemoveInstance(int instanceID) {
    const auto reply = co_await Api::Get("remove_instance", {{"puzzle_instance_id", instanceID}});
    if (!reply.SucceededOrExplain({{"user_not_found", "Messages/player_not_found"}}, Fallback::UnknownError)) co_return;
    Log("Succeeded in removing instance.");
    // Noted before the row goes, because puzzle_instance_list may still hold the instance and
    // ShowMore would then add it again.
    Main::instance->removed_instances.insert(instanceID);
    RemoveEntry(instanceID);
}

void MyPuzzlesPage::OnClick_GoToLibrary() { Main::instance->NavigateToPage(Main::Page::Library, false); }

void MyPuzzlesPage::OnEnable() { Main::instance->RefreshConnection(); }
