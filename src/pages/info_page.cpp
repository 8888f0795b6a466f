/*
 * Fills the page about the open puzzle afresh at each showing. Init() takes the instance and its
 * puzzle from Main, and leaves the page as it was when either is missing. It then writes the
 * description, link and statistics, clears the member rows and adds them one by one through
 * AddEntry(), which keeps them sorted. A press on the link arrives as LINK_ID, and what opens is
 * the address that Init() stored.
 */
#include "pages/info_page.h"

#include <cmath>

#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/platform/device.h"
#include "pages/formats.h"
#include "play/vdk_jigsaw.h"

namespace {

constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr double MAX_ELAPSED = std::numeric_limits<int>::max();  // A service's record may hold any number.

// The link's text comes from the service, so it is escaped before it becomes rich text.
QString LinkMarkup(const QString& text) {
    // Both values go into a single arg() call, so a "%1" within the service's text is not taken
    // for a placeholder.
    return QString("<a href=\"%1\">%2</a>").arg(InfoPage::LINK_ID, text.toHtmlEscaped());
}

QStringList StatsLines(const PuzzleInstanceInfo& instance, int piecesPlaced) {
    const Main& main = *Main::instance;
    const int pieces = instance.NumPieces();
    const int connections = instance.NumConnections();
    QStringList lines{
        Tr("Info Page/pieces_placed",
           {{"pieces_placed", piecesPlaced}, {"pieces_total", pieces}, {"percent", Percent(piecesPlaced, pieces)}}),
        Tr("Info Page/connections_made", {{"connections_made", instance.num_connections_made},
                                          {"connections_total", connections},
                                          {"percent", Percent(instance.num_connections_made, connections)}}),
        Tr("Info Page/started",
           {{"date", FormatDate(instance.creation_time, main)}, {"username", main.GetUsername(instance.host)}}),
    };
    // A completion time of 0 marks a puzzle that is not finished, which gets no line for it.
    if (instance.completion_time > 0) {
        const double seconds = instance.time_elapsed;
        // NaN would pass through the clamp and make the cast undefined, so it is caught first. An
        // elapsed time of 3725 is written as 1 hour, 2 minutes (125 / 60) and 5 seconds.
        const auto elapsed = std::isfinite(seconds) ? static_cast<long long>(std::clamp(seconds, 0.0, MAX_ELAPSED)) : 0;
        lines +=
            Tr("Info Page/completed", {{"date", FormatDate(instance.completion_time, main)},
                                       {"hours", static_cast<int>(elapsed / SECONDS_PER_HOUR)},
                                       {"minutes", static_cast<int>(elapsed % SECONDS_PER_HOUR / SECONDS_PER_MINUTE)},
                                       {"seconds", static_cast<int>(elapsed % SECONDS_PER_MINUTE)}});
    }
    return lines;
}

}  // namespace

void PlayerConnectionsEntry::Init(int userID, int connections, int totalConnections) {
    numConnectionsMade = connections;
    usernameText.SetText(Main::instance->GetUsername(userID));
    connectionsText.SetText(QString("%1 (%2%)").arg(connections).arg(Percent(connections, totalConnections)));
}

void InfoPage::OnEnable() {
    SubPage::OnEnable();
    Init();
}

void InfoPage::Init() {
    const Main& main = *Main::instance;
    const InstancePtr instance = main.puzzleInstance;
    if (!instance) return;
    const PuzzlePtr puzzle = main.GetPuzzleInfo(instance->puzzle_id);
    if (!puzzle) return;

    descText.ShowText(puzzle->description);
    linkText.SetText(puzzle->link_text.isEmpty() ? QString() : LinkMarkup(puzzle->link_text));
    linkText.Show(!puzzle->link_text.isEmpty());
    // The panel goes only when it would have neither a description nor a link to show.
    infoPanel.Show(!puzzle->description.isEmpty() || !puzzle->link_text.isEmpty());
    link_url = puzzle->link_url;

    // The line shows the board as it is now; the record's own count may be up to one local save behind.
    statsText.SetText(JoinLines(StatsLines(*instance, main.jigsaw->PiecesPlaced())));

    Main::ClearList(connectionsContent);
    const int total = instance->NumConnections();
    bool ownListed = false;
    for (const auto& [userID, connections] : instance->num_connections_made_by_member) {
        AddEntry(userID, connections, total);
        ownListed = ownListed || userID == main.userID;
    }
    // A user who has made no connection yet may be absent from the record, and is listed with 0.
    if (!ownListed) AddEntry(main.userID, 0, total);
}

void InfoPage::AddEntry(int userID, int connections, int totalConnections) {
    auto* added = connectionsContent.Add<PlayerConnectionsEntry>(playerConnectionsEntryTemplate);
    // The count must be set before the search below, which compares it.
    added->Init(userID, connections, totalConnections);
    // The search ends at the new row itself at the latest. With rows of 9 and 5, a new 5 goes
    // before the old one, and a new 2 meets only itself and stays last.
    for (PlayerConnectionsEntry* row : connectionsContent.Rows<PlayerConnectionsEntry>()) {
        if (row->numConnectionsMade > connections) continue;
        if (row != added) added->stackBefore(row);
        break;
    }
}

void InfoPage::OnPointerDown(const QString& link) {
    if (link == LINK_ID) Device::OpenUrl(link_url);
}
