// The lobby as a whole, and the host's changes that every member hears of: the title, a message on every screen,
// and the opening and closing of the rooms. Each change is stored by the service first, then announced to the group.
#include "social/workshop_page.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/relay.h"
#include "social/breakout_entries.h"
#include "social/chat_panel.h"
#include "social/lobby_images.h"
#include "social/workshops_page.h"

namespace {

// A group event as the members read it: its fields, then who sent it.
std::string GroupEvent(std::string_view command, const JsonObject& fields) {
    // The sender's id is added to each event because IsFromHost compares it with the workshop's
    // host on arrival.
    return JsonObject{{"command", command}}
        .Append(fields)
        .Add("sender_user_id", Main::instance->userID)
        .Text(Closing::TrailingComma);
}

// The workshop may have been left while a request was awaited; the event is then dropped.
void SendToGroup(std::string_view command, const JsonObject& fields) {
    if (const auto& workshop = Main::instance->workshop) Relay::ToGroup(workshop->id, GroupEvent(command, fields));
}

}  // namespace

// RunWorkshopJoin calls this once the member list has arrived, which the host's panel needs. The
// panel is filled for the host alone; the rest is done for everyone.
void WorkshopPage::Init() {
    const Main& main = *Main::instance;
    if (!main.workshop) return Log("ERROR: WorkshopPage Init() called with workshop set to null.");
    titleText.SetText(main.workshop->title);
    adminPanel.Show(main.workshop->host == main.userID);
    if (main.workshop->host == main.userID) FillHostPanel();
    UpdateEnterBreakoutButton();
    LobbyImages::instance->Init();
    Main::instance->UpdateChatState();
    main.chatPanel->ClearLog();
}

void WorkshopPage::FillHostPanel() {
    Main& main = *Main::instance;
    const WorkshopInfo& workshop = *main.workshop;
    titleInput.SetText(workshop.title);
    joinCodeText.SetText(Tr("General/join_code", {{"code", workshop.join_code.toLower()}}));
    UpdateOpenCloseButton();

    Main::ClearList(breakoutCandidatesContent);
    // This reorders the shared list itself, not a copy. The early end of the loop below depends on
    // the order.
    std::ranges::sort(main.puzzle_instance_list, std::greater(), &PuzzleInstanceInfo::creation_time);
    const int now = main.GetCurrentServerTime();
    for (const InstancePtr& instance : main.puzzle_instance_list) {
        // Candidates are the user's own puzzles that are not rooms yet.
        if (instance->host != main.userID || std::ranges::count(workshop.puzzles, instance->id) > 0) continue;
        // The list is newest first, so the first that is too old ends it.
        if (now - instance->creation_time > CANDIDATE_MAX_AGE) break;
        AddBreakoutCandidateEntry(instance);
    }

    Main::ClearList(breakoutPuzzlesContent);
    for (int room = 1; room <= std::ssize(workshop.puzzles); ++room) {
        // A room whose instance is not found gets no row, but the others keep their numbers: if
        // the second of three is missing, the rows are 1 and 3.
        if (const InstancePtr instance = main.GetInstanceInfo(workshop.puzzles[room - 1])) {
            AddBreakoutPuzzleEntry(instance, room);
        }
    }

    UpdateEmptyMessages();
    CompileBreakoutPuzzleList();
    Main::ClearList(membersContent);
    UpdateMembersList();
}

// The strings are taken by value because a coroutine can outlive its caller's arguments. Both
// values go out with every command: a title change passes -1 as its number, and opening the rooms
// passes an empty string.
TaskOf<bool> WorkshopPage::ModifyWorkshop(QString command, int intVal, QString stringVal) {
    Log("ModifyWorkshop() command: ", command, ", _intVal: ", intVal, ", _stringVal: ", stringVal);
    const auto& workshop = Main::instance->workshop;
    // Without a workshop no request is made, and the callers, seeing false, announce nothing.
    if (!workshop) co_return false;
    const auto reply = co_await Api::Get(
        "modify_workshop",
        {{"workshop_id", workshop->id}, {"command", command}, {"int_val", intVal}, {"string_val", stringVal}});
    co_return reply.SucceededOrExplain({{"too_many_images", "Messages/too_many_lobby_images"}}, Fallback::ErrorCode);
}

void WorkshopPage::UpdateOpenCloseButton() {
    const auto& workshop = Main::instance->workshop;
    if (!workshop) return;
    // The label names what a tap will do, so it reads as closing while the rooms are open.
    openCloseButtonText.SetText(
        Tr(workshop->rooms_open ? "Workshop Page/close_breakouts" : "Workshop Page/open_breakouts"));
}

// Works from the current row counts, so it has to run again after rows are added or removed.
void WorkshopPage::UpdateEmptyMessages() {
    breakoutCandidatesEmptyMessage.Show(breakoutCandidatesContent.Count() == 0);
    breakoutPuzzlesEmptyMessage.Show(breakoutPuzzlesContent.Count() == 0);
    membersEmptyMessage.Show(membersContent.Count() == 0);
    membersHeader.Show(membersContent.Count() > 0);
    membersControls.Show(membersContent.Count() > 0);
    breakoutPuzzlesControls.Show(breakoutPuzzlesContent.Count() > 0);
}

// True only while there is a workshop, so the handlers may use main.workshop without a check of
// their own once this has passed.
bool WorkshopPage::IsFromHost(const Json& event) const {
    const auto& workshop = Main::instance->workshop;
    return workshop && event["sender_user_id"].Int() == workshop->host;
}

// ---- The title ----

void WorkshopPage::OnEndEdit_Title() {
    const auto& workshop = Main::instance->workshop;
    if (!workshop) return;
    const QString title = titleInput.Text().trimmed();
    if (title == workshop->title) return;
    // A title that is blank after trimming, or longer than the limit, is replaced in the field by
    // the current one, and nothing is sent.
    if (title.isEmpty() || title.size() > MAX_TITLE_LENGTH) return titleInput.SetText(workshop->title);
    StartTask(ChangeTitle(title));
}

Task WorkshopPage::ChangeTitle(QString title) {
    if (co_await ModifyWorkshop("modify_title", -1, title)) {
        SendToGroup(RelayedEvent::WORKSHOP_CHANGE_TITLE, {{"title", title}});
    }
}

void WorkshopPage::ChangeTitleEventReceived(const Json& event) {
    if (!IsFromHost(event)) return;
    Main& main = *Main::instance;
    const QString title = event["title"].Text();
    main.workshop->title = title;
    // The list of workshops holds its own copy of the title, which is updated together with its
    // entry; there may be no record for this workshop.
    if (WorkshopRecord* record = main.GetWorkshopRecord(main.workshop->id)) {
        record->title = title;
        main.workshopsPage->UpdateWorkshopEntry(*record);
    }
    titleText.SetText(title);
    titleInput.SetText(title);
}

// ---- The lobby message ----

void WorkshopPage::OnClick_SendMessageButton() {
    const QString message = messageInput.Text();
    if (message.isEmpty()) return;
    // Unlike the title and the rooms, a message goes straight to the group without a request to
    // the service.
    SendToGroup(RelayedEvent::WORKSHOP_MESSAGE, {{"message", message}});
    messageInput.SetText({});
}

void WorkshopPage::MessageEventReceived(const Json& event) {
    if (IsFromHost(event)) Main::instance->ShowNotification(event["message"].Text());
}

// ---- The rooms ----

void WorkshopPage::OnClick_OpenCloseButton() {
    // rooms_open changes only when the event comes back, so two quick taps on closed rooms both
    // ask to open them; the second does not undo the first.
    if (const auto& workshop = Main::instance->workshop) StartTask(OpenOrCloseBreakouts(!workshop->rooms_open));
}

Task WorkshopPage::OpenOrCloseBreakouts(bool open) {
    if (co_await ModifyWorkshop("open_or_close_breakouts", open ? 1 : 0, {})) {
        // The state travels as text, and the receiver takes anything but "true" as closed.
        SendToGroup(RelayedEvent::WORKSHOP_BREAKOUTS_OPEN_OR_CLOSE, {{"open", open ? "true" : "false"}});
    }
}

void WorkshopPage::BreakoutsOpenOrCloseEventReceived(const Json& event) {
    if (!IsFromHost(event)) return;
    Main& main = *Main::instance;
    // Set before the two updates below, as the button's label is chosen from it.
    main.workshop->rooms_open = event["open"].Text() == "true";
    UpdateOpenCloseButton();
    UpdateEnterBreakoutButton();
    // Closing takes a member who is on the Puzzle page out of it, while opening moves nobody: they
    // enter by the button.
    if (!main.workshop->rooms_open && main.page == Main::Page::Puzzle) main.ExitPuzzle();
}

// ---- Leaving ----

void WorkshopPage::OnClick_Back() {
    // Leaving waits for the answer, which comes to RequestorResponse with the same task number.
    Requestor::Activate(EXIT_WORKSHOP, 0, this, Tr("Messages/confirm_leave_workshop"), Tr("General/yes"),
                        Tr("General/no"));
}

void WorkshopPage::RequestorResponse(int task, int, Requestor::RequestorButton result) {
    // The left button is the "yes" of the question; any other result leaves the user in the
    // workshop.
    if (result != Requestor::LeftButton) return;
    if (task == EXIT_WORKSHOP) Main::instance->ExitWorkshop();
}
