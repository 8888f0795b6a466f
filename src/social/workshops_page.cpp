/*
 * Fills the list of workshops from the records held by Main and runs the ways into one: creating,
 * entering from a row and joining by code. Each starts a task that awaits a server reply, explains
 * a failure to the user and on success hands the reply to Enter(). There Main takes in the
 * workshop before joining it, and a workshop that is new to the list gets a record and a row.
 */
#include "social/workshops_page.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/network.h"
#include "pages/formats.h"
#include "social/join_page.h"

namespace {

const ApiOptions LOG_RESULT{.logPrefix = ApiOptions::LOG_RESULT};

}  // namespace

void WorkshopEntry::Init(const WorkshopRecord& record) {
    const Main& main = *Main::instance;
    workshopID = record.id;
    creationTime = record.creation_time;
    titleText.SetText(record.title);
    infoText.SetText(Tr("General/created_info", {{"username", main.GetUsername(record.host)},
                                                 {"date", FormatDate(record.creation_time, main)}}));
}

void WorkshopEntry::OnClick_Enter() {
    WorkshopsPage* page = WorkshopsPage::instance;
    // Started on the page rather than on this row, which Populate() can clear while the reply is
    // still awaited.
    page->StartTask(page->EnterWorkshop(workshopID));
}

void WorkshopsPage::Populate() {
    Main::ClearList(workshopsContent);
    std::vector<WorkshopRecord>& records = Main::instance->workshop_record_list;
    // Oldest first, because AddEntry() puts each row at the top: creation times 30, 10, 20 are
    // sorted to 10, 20, 30 and end up as rows 30, 20, 10. This reorders Main's own list, not a
    // copy.
    std::ranges::sort(records, std::less(), &WorkshopRecord::creation_time);
    for (const WorkshopRecord& record : records) AddEntry(record, workshopsContent);
    ShowOnlyPopulatedLists();
}

void WorkshopsPage::AddEntry(const WorkshopRecord& record, RowList list) {
    list.Add<WorkshopEntry>(rowTemplate, 0)->Init(record);
}

void WorkshopsPage::ShowOnlyPopulatedLists() { workshopsPanel.Show(GetNumWorkshops() > 0); }

void WorkshopsPage::UpdateWorkshopEntry(const WorkshopRecord& record) {
    for (WorkshopEntry* row : workshopsContent.Rows<WorkshopEntry>()) {
        // Refilled in place, so the row keeps its position; an id without a row changes nothing.
        if (row->workshopID == record.id) row->Init(record);
    }
}

bool WorkshopsPage::IsInWorkshopList(int workshopID) const {
    return std::ranges::count(workshopsContent.Rows<WorkshopEntry>(), workshopID, &WorkshopEntry::workshopID) > 0;
}

void WorkshopsPage::OnClick_CreateWorkshop() {
    Requestor::Activate(CREATE_WORKSHOP, 0, this, Tr("Messages/confirm_create_workshop"), Tr("General/yes"),
                        Tr("General/no"));
}

void WorkshopsPage::RequestorResponse(int task, int, Requestor::RequestorButton result) {
    if (task == CREATE_WORKSHOP && result == Requestor::LeftButton) StartTask(StartWorkshop());
}

Task WorkshopsPage::StartWorkshop() {
    const auto reply = co_await Api::Post("start_workshop", {}, LOG_RESULT);
    if (reply.SucceededOrExplain({}, "Messages/error_creating_workshop")) Enter(reply, true);
}

Task WorkshopsPage::EnterWorkshop(int workshopID) {
    const auto reply = co_await Api::Get("enter_workshop", {{"workshop_id", workshopID}}, LOG_RESULT);
    if (reply.SucceededOrExplain({{"workshop_not_found", "Messages/workshop_not_found"}},
                                 "Messages/error_entering_workshop")) {
        // The row that was clicked already lists this workshop, so another would be a duplicate.
        Enter(reply, false);
    }
}

void WorkshopsPage::OnClick_JoinByCode() {
    const QString code = codeInput.Text().trimmed();
    if (!JoinPage::CanTryCodeOrExplain(code)) return;
    StartTask(JoinWorkshopByCode(code));
    codeInput.SetText({});
}

// The code is taken by value, since the caller's local string is gone by the time the awaited
// reply resumes this.
Task WorkshopsPage::JoinWorkshopByCode(QString code) {
    Log("JoinWorkshopByCode(): ", code);
    const auto reply = co_await Api::Get("join_workshop_by_code", {{"join_code", code}}, LOG_RESULT);
    if (!reply.SucceededOrExplain({{"code_not_found", "Messages/no_workshop_with_join_code"}},
                                  "Messages/error_joining_workshop_with_code")) {
        co_return;
    }
    // Before Enter(), because the row it may add asks Main for the host's name.
    if (reply["username_map"].Exists()) Main::instance->ReadIntoUsernameMap(reply["username_map"]);
    // A code may lead to a workshop that is listed already, which then gets no second row.
    Enter(reply, !IsInWorkshopList(reply["workshop"]["id"].Int()));
}

void WorkshopsPage::Enter(const ApiReply& reply, bool list) {
    Main& main = *Main::instance;
    // Has to come first: the record below is built from main.workshop.
    main.TakeInWorkshop(reply["workshop"]);
    if (list) {
        const WorkshopInfo& workshop = *main.workshop;
        main.workshop_record_list.emplace(main.workshop_record_list.begin(), workshop.id, workshop.title, workshop.host,
                                          workshop.creation_time);
        AddEntry(main.workshop_record_list.front(), workshopsContent);
        ShowOnlyPopulatedLists();
    }
    main.JoinWorkshop();
}

// Coming back from the lobby or from one of its rooms is no reason to forget where the list was opened from.
void WorkshopsPage::OnEnable() {
    const Main& main = *Main::instance;
    if (main.page != Main::Page::Puzzle && main.page != Main::Page::Workshop && main.page != Main::Page::Loading &&
        main.page != Main::Page::Workshops) {
        // Otherwise the earlier value stays, which is None until the list is first opened from
        // some other page.
        prevPage = main.page;
    }
    hostWorkshopPanel.Show(main.workshop_host);
}

void WorkshopsPage::OnClick_Back() { Main::instance->NavigateToPage(prevPage, true); }
