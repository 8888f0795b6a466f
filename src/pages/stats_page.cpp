/*
 * Each showing runs Populate, which writes the user's own counters from Main and starts
 * UpdateRanks if the boards are due. UpdateRanks empties the boards, waits for saves, fetches the
 * document into resultJSON and gives each board its first rows. The buttons for more rows carry on
 * from resultJSON without another fetch. How far a board has got is recorded nowhere but in its
 * number of rows.
 */
#include "pages/stats_page.h"

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "net/api.h"
#include "pages/formats.h"

namespace {

constexpr const char* CONNECTIONS = "Stats Page/connections_made";
constexpr const char* COMPLETED = "Stats Page/puzzles_completed";
constexpr const char* THIS_MONTH = "Stats Page/this_month";
constexpr const char* ALL_TIME = "Stats Page/all_time";

const QColor OWN_ROW_TEXT = QColor::fromRgbF(0.1F, 0.1F, 0.1F, 1);
const QColor OTHER_ROW_TEXT = QColor::fromRgbF(0.9F, 0.86F, 0.78F, 1);

QString Title(const char* counterTerm, const char* periodTerm) { return Tr(counterTerm) + ' ' + Tr(periodTerm); }

QString CounterLine(const char* counterTerm, const char* periodTerm, int value) {
    return Title(counterTerm, periodTerm) + ": " + QString::number(value);
}

}  // namespace

void RankEntry::Init(int position, const QString& username, int id, int value) {
    // Position 0 is shown as rank 1.
    rankText.SetText(QString::number(position + 1));
    usernameText.SetText(username);
    valueText.SetText(QString::number(value));
    userID = id;
    // The user's own row has dark text on the background shown for it, and the others have light
    // text without that background.
    const bool own = id == Main::instance->userID;
    backgroundImage.Show(own);
    for (const Label text : {rankText, usernameText, valueText}) {
        text->setProperty("color", own ? OWN_ROW_TEXT : OTHER_ROW_TEXT);
    }
}

// Ties each key in the document to its titles, row list and button. ShowMore picks a board by its
// position here, so a new order needs new numbers in the four click slots.
std::array<StatsPage::Board, 4> StatsPage::Boards() const {
    return {{{"num_pieces_connected_monthly", CONNECTIONS, THIS_MONTH, connectionsMonthlyTitleText,
              connectionsMonthlyContent, showMoreConnectionsMonthlyButton},
             {"num_pieces_connected", CONNECTIONS, ALL_TIME, connectionsAllTimeTitleText, connectionsAllTimeContent,
              showMoreConnectionsAllTimeButton},
             {"num_puzzles_completed_monthly", COMPLETED, THIS_MONTH, completedMonthlyTitleText,
              completedMonthlyContent, showMoreCompletedMonthlyButton},
             {"num_puzzles_completed", COMPLETED, ALL_TIME, completedAllTimeTitleText, completedAllTimeContent,
              showMoreCompletedAllTimeButton}}};
}

void StatsPage::Populate() {
    const Main* main = Main::instance;
    // Nothing can be shown before Main exists.
    if (!main) return;
    for (const Board& board : Boards()) board.title.SetText(Title(board.counterTerm, board.periodTerm));

    userStatsTitleText.SetText(main->username);
    userStatsText.SetText(JoinLines({
        CounterLine(CONNECTIONS, THIS_MONTH, main->num_pieces_connected_monthly),
        CounterLine(CONNECTIONS, ALL_TIME, main->num_pieces_connected),
        CounterLine(COMPLETED, THIS_MONTH, main->num_puzzles_completed_monthly),
        CounterLine(COMPLETED, ALL_TIME, main->num_puzzles_completed),
        Tr("Stats Page/puzzles_played") + ": " + QString::number(main->num_puzzles_played),
        Tr("Stats Page/started_playing") + ": " + FormatDate(static_cast<int>(main->creation_time), *main),
    }));

    // The starting time lies so far in the past that the first showing counts as due. Time and
    // counters are recorded after a successful fetch alone, so a failed one is tried again at a
    // later showing.
    if (Clock::Real() - prevUpdateRanksTime >= UPDATE_RANKS_INTERVAL || main->RankedCounters() != countersAtFetch) {
        // An older fetch still waiting would add its rows after this one's.
        ranksFetch.Stop();
        ranksFetch = Main::instance->StartTask(UpdateRanks());
    }
}

// It goes on when the page is left, so that the boards are ready when it is shown again.
Task StatsPage::UpdateRanks() {
    // FillRanksList starts at the number of rows present, so rows left here would make it skip the
    // same number of new ones.
    for (const Board& board : Boards()) Main::ClearList(board.content);
    // Boards fetched while a save is on its way would leave out what it carries, and the counters would tell the next
    // showing that they were up to date.
    co_await Until([] { return Main::instance->remoteSavesUnderway == 0; });
    // Read before the request goes out. If the counters move while it is under way, they differ
    // from countersAtFetch, and the next showing fetches again.
    const auto counters = Main::instance->RankedCounters();
    const ApiReply reply = co_await Api::GetFile("ranks.json");
    // After a failure the earlier document, time and counters stand, and the boards stay empty for
    // now.
    if (!reply.ParsedOrExplain()) co_return;
    resultJSON = reply.json;
    prevUpdateRanksTime = Clock::Real();
    countersAtFetch = counters;
    for (const Board& board : Boards()) FillRanksList(resultJSON, board.key, board.content, board.showMore);
}

void StatsPage::FillRanksList(const Json& document, const char* key, RowList container, Element showMore) {
    const Json ranks = document[key];
    // A board missing from the document keeps its rows and its button as they are.
    if (!ranks.Exists()) return;
    const int shown = container.Count();
    // The limit is a total, not a batch: 0 rows give 10, 10 give 30 and 30 give 50. With 25
    // entries the first call adds 10 and the second adds the other 15.
    const int limit = shown < INITIAL_LIST_SIZE ? INITIAL_LIST_SIZE : shown + LIST_INCREASE_AMOUNT;
    const std::vector<Json> elements = ranks.Elements();
    for (int position = shown; position < std::ssize(elements); ++position) {
        // Tested with an entry still in hand, so the button appears just when there is more to
        // show. With exactly 10 entries the loop runs out and the button is hidden.
        if (container.Count() >= limit) return showMore.Show();
        const Json& rank = elements[position];
        AddEntry(position, rank["name"].Text(), rank["id"].Int(), rank["val"].Int(), container);
    }
    showMore.Hide();
}

void StatsPage::AddEntry(int position, const QString& username, int id, int value, RowList container) {
    container.Add<RankEntry>(rankEntryTemplate)->Init(position, username, id, value);
}

void StatsPage::ShowMore(int board) {
    // Until a fetch has succeeded there is nothing to add from.
    if (!resultJSON.Exists()) return;
    const Board shown = Boards().at(board);
    FillRanksList(resultJSON, shown.key, shown.content, shown.showMore);
}

void StatsPage::OnClick_ShowMoreConnectionsMonthly() { ShowMore(0); }
void StatsPage::OnClick_ShowMoreConnectionsAllTime() { ShowMore(1); }
void StatsPage::OnClick_ShowMoreCompletedMonthly() { ShowMore(2); }
void StatsPage::OnClick_ShowMoreCompletedAllTime() { ShowMore(3); }
