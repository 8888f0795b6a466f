/*
 * Keeps one name tag for each other member who is online and arranges the tags in centred rows.
 * Populate matches the tags to a member list, then Layout has each tag choose its full or short
 * name, breaks the tags into rows by their widths and sets the list's own height. Changes that may
 * alter a tag's width ask for a new layout one frame later.
 */
#include "social/player_list.h"

#include "app/main.h"
#include "social/player_name.h"

namespace {

constexpr int MAX_FULL_NAMES = 12;

double ShareOfRow(const PlayerName* tag) { return tag->width() + PlayerList::NAME_SPACING; }

}  // namespace

void PlayerList::OnStart() { Main::instance->AddResolutionChangedListener(this); }

void PlayerList::Populate(std::vector<UserInfo>& membersList) {
    std::map<int, PlayerName*> oldNames = std::exchange(playerNames, {});
    People::SortByUsername(membersList);
    for (const UserInfo& member : membersList) {
        // The user, members who are not online and repeated ids get no tag.
        if (member.id == Main::instance->userID || !member.online || playerNames.contains(member.id)) continue;
        PlayerName*& tag = playerNames[member.id];
        // Extracting the tags of those who stay leaves in oldNames just the tags to remove below.
        if (const auto kept = oldNames.extract(member.id)) {
            tag = kept.mapped();
            tag->UpdateUserState();
            // This must follow UpdateUserState, which would show the mute icon again from the
            // stored flag.
            tag->ResetMuteState();
            Element(tag).BringToFront();
        } else {
            tag = tags.Add<PlayerName>(playerNameTemplate);
            tag->Init(member.id, member.username);
        }
    }
    for (const auto& [id, tag] : oldNames) tags.Remove(tag);
    // A list that is not active is laid out once OnEnable runs.
    if (IsActive()) Layout();
}

void PlayerList::Layout() {
    const std::vector<PlayerName*> names = tags.Rows<PlayerName>();
    const bool shorten = Screen::width < Screen::height || names.size() > MAX_FULL_NAMES;
    // Names are settled before the rows are filled, since their length decides the widths measured
    // below.
    for (PlayerName* tag : names) tag->Layout(shorten);

    int numRows = 0;
    for (auto first = names.begin(), next = first; first != names.end(); first = next) {
        // The first tag is taken without a test, so a tag wider than the list gets its own row and
        // the loop still advances. At a width of 300, three tags of 94 take 100 each and fill a
        // row; a fourth starts the next.
        double rowWidth = ShareOfRow(*next++);
        while (next != names.end() && rowWidth + ShareOfRow(*next) <= width()) rowWidth += ShareOfRow(*next++);
        FillRow(numRows++, rowWidth, {first, next});
    }
    setImplicitHeight(numRows * ROW_HEIGHT + TOP_MARGIN);
}

void PlayerList::FillRow(int rowIndex, double rowWidth, std::span<PlayerName* const> row) const {
    // rowWidth counts a spacing after the last tag too, which is added back here. Two tags of 94
    // in 300 start at (300 - 200 + 6) / 2 = 53 and leave 53 on the right.
    double left = (width() - rowWidth + NAME_SPACING) / 2;
    for (PlayerName* tag : row) {
        tag->setPosition(QPointF(left, rowIndex * ROW_HEIGHT + TOP_MARGIN));
        left += ShareOfRow(tag);
    }
}

void PlayerList::LayoutAfterDelay() {
    if (IsActive()) StartTask(LayoutInNextFrame());
}

Task PlayerList::LayoutInNextFrame() {
    co_await NextFrame();
    Layout();
}

void PlayerList::UpdateUserState(int userId) {
    if (!playerNames.contains(userId)) return;
    playerNames[userId]->UpdateUserState();
    LayoutAfterDelay();
}

void PlayerList::DisplayVolume(int userID, double volume) {
    if (playerNames.contains(userID)) playerNames[userID]->DisplayVolume(volume);
}

void PlayerList::SetUsername(int userId, const QString& username) {
    if (playerNames.contains(userId)) playerNames[userId]->SetUsername(username);
}

void PlayerList::SetAllMuteStates(bool muted) {
    for (const auto& [id, tag] : playerNames) {
        // The flag is stored first because the tag reads it back in UpdateUserState.
        People::SetUserMuteState(id, muted);
        tag->UpdateUserState();
    }
    LayoutAfterDelay();
}
