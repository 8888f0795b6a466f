/*
 * Sends the user's chat lines to the workshop or puzzle they are in, and logs the lines that
 * arrive, both as rows and as one text for the clipboard. OnClick_Send passes a line out but adds
 * nothing to the log; ChatMessageEventReceived does that for every sender who is not muted. Scroll
 * positions run from 1 at the top to 0 at the end, and a view that shows the end is kept there
 * through new lines and resizing. The chat button reads its state from the panel each frame.
 */
#include "social/chat_panel.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <cmath>
#include <numbers>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/world/input.h"
#include "engine/world/screen.h"
#include "net/network.h"
#include "net/relay.h"
#include "social/player_list.h"
#include "ui/colors.h"
#include "wire/json.h"

namespace {

constexpr double TOP_OVER_BOARD = 40;
constexpr double TOP_IN_LOBBY = 80;
constexpr double CUTOUT_HEIGHT = 40;
constexpr double MIN_HEIGHT = 92;
constexpr double MAX_SHARE_OF_FREE_HEIGHT = 0.9;

// A view this near to the end of the log counts as showing it.
constexpr double END_POSITION = 0.02;
constexpr double END_DISTANCE = 10;

constexpr double FLASH_SPEED = 4;  // Radians a second.

bool PageHasChat() {
    return Main::instance->page == Main::Page::Puzzle || Main::instance->page == Main::Page::Workshop;
}

// The log puts one line break between entries, so a break inside a name or message would look like
// a new entry in the copied text. \R takes a carriage return and line feed as one break, which
// leaves a single space.
QString OnOneLine(QString text) {
    static const QRegularExpression LINE_BREAK("\\R");
    return text.replace(LINE_BREAK, " ");
}

void SendLine(const QString& line) {
    const Main& main = *Main::instance;
    const JsonObject fields{
        {"command", RelayedEvent::CHAT_MESSAGE}, {"message", line}, {"sender_user_id", main.userID}};
    const std::string event = fields.Text(Closing::TrailingComma);
    // In a workshop, its whole group talks together, also from inside the rooms.
    if (main.workshop) {
        Relay::ToGroup(main.workshop->id, event, Relay::Audience::EveryoneIfMember);
    } else if (main.puzzleInstance) {
        Relay::ToGame(main.puzzleInstance->id, event, Relay::Audience::EveryoneIfMember);
    }
}

}  // namespace

void Main::OnClick_Chat() {
    chatActive = !chatActive;
    chatPanel->UpdateChatState();
}

void ChatPanel::UpdateChatState() {
    Show(Main::instance->chatActive && PageHasChat());
    // An open chat counts as read, so the button stops pulsing.
    if (Main::instance->chatActive) messageWaiting = false;
}

void ChatPanel::Layout() {
    const Main& main = *Main::instance;
    if (PageHasChat()) {
        // Further rows of name tags push it down, so that they can still be tapped.
        const double overBoard = std::max(TOP_OVER_BOARD, main.playerList->height() - PlayerList::NAME_SPACING / 2.0);
        // On a page without chat the old position stays, as the panel is hidden there anyway.
        setY((main.page == Main::Page::Puzzle ? overBoard : TOP_IN_LOBBY) + (main.topCutout ? CUTOUT_HEIGHT : 0));
    }
    UpdateChatState();
    // Screen::height is divided by the scale to get the panel's own units. With 1080 pixels, a
    // scale of 1 and the panel at 40, the limit is (1080 - 40) * 0.9 = 936.
    SetHeightLimits(MIN_HEIGHT, (Screen::height / main.scaleFactor - y()) * MAX_SHARE_OF_FREE_HEIGHT);
    if (height() > maxHeight) SetLimitedHeight(height());
}

void ChatPanel::SetHeightLimits(double minimum, double maximum) {
    minHeight = minimum;
    maxHeight = maximum;
}

// The minimum is applied last, so it wins when a small screen puts the maximum below it: limits of
// 92 and 80 give 92.
void ChatPanel::SetLimitedHeight(double wanted) { setHeight(std::max(minHeight, std::min(wanted, maxHeight))); }

QString ChatPanel::CutToLength(const QString& line) {
    if (line.size() <= MAX_LINE_LENGTH) return line;
    // A low surrogate at index 500 means that its high half is at 499, so the cut moves down to
    // 499 units and drops the whole pair. The index is valid because the line is longer than 500
    // here.
    return line.first(line[MAX_LINE_LENGTH].isLowSurrogate() ? MAX_LINE_LENGTH - 1 : MAX_LINE_LENGTH);
}

void ChatPanel::OnClick_Send() {
    // Returning before the field is cleared keeps the typed text for another try.
    if (!Network::instance->socketReady) return Requestor::ShowMessage(Tr("Messages/cant_connect_please_check"));
    const QString line = CutToLength(inputField.Text());
    inputField.SetText({});
    if (!line.isEmpty()) SendLine(line);
}

// Return sends and keeps the keyboard for the next line, so that nothing typed after a send reaches the board. Return
// on an empty field hands the keyboard back to the board, and on the board Return brings it to the chat again.
void ChatPanel::OnEndEdit() {
    editEnded = true;
    // Must come before OnClick_Send, which empties the field; after it, every line would look
    // empty and lose the focus.
    if (inputField.Text().isEmpty()) inputField->setFocus(false);
    OnClick_Send();
}

void ChatPanel::Update() {
    // The exchange stands first so that it runs every frame and the flag never outlives one.
    // Without the flag, the Return that has just left an empty field would find no focus and bring
    // it straight back.
    const bool returnIsUsed = std::exchange(editEnded, false) || Input::TextHasFocus() || Requestor::IsActive();
    if ((Input::Pressed(Qt::Key_Return) || Input::Pressed(Qt::Key_Enter)) && !returnIsUsed) inputField.Focus();

    // Input counts y upwards from the bottom of the screen, while the scene counts it downwards
    // from the top.
    const QPointF pointer(Input::MousePosition().x, Screen::height - Input::MousePosition().y);
    if (Input::Pressed(MouseButton::Left) && !inputField->contains(inputField->mapFromScene(pointer))) {
        inputField->setFocus(false);
    }
}

void ChatPanel::ChatMessageEventReceived(const Json& event) {
    const int senderID = event["sender_user_id"].Int();
    // A muted sender's lines are dropped, not hidden, so unmuting does not bring them back.
    if (Main::UserIsLocalMuted(senderID)) return;

    // Has to be asked before the line is added, since the new row makes the content higher and
    // moves the end away from the view.
    const bool followsEnd = IsActive() && IsShowingChatEnd();
    AppendLine(OnOneLine(Main::instance->GetUsername(senderID)), OnOneLine(event["message"].Text()));
    if (followsEnd) ScrollToEnd();
    if (!Main::instance->chatActive) messageWaiting = true;
}

void ChatPanel::AppendLine(const QString& speaker, const QString& message) {
    // The break goes before every entry but the first, so the text never ends in one.
    if (!chatLog.isEmpty()) chatLog += '\n';
    chatLog += speaker + ": " + message;
    auto* line = chatContent.Add<ChatLine>(lineTemplate);
    line->speaker = speaker;
    line->message = message;
}

void ChatPanel::ClearLog() {
    chatLog.clear();
    Main::ClearList(chatContent);
    messageWaiting = false;
}

void ChatPanel::CopyLog() const {
    // Text that is selected in a field is what the user means to copy.
    const QQuickItem* focused = window()->activeFocusItem();
    // An item without a selectedText property gives an empty string, and so counts as having no
    // selection.
    const bool textIsSelected = focused && !focused->property("selectedText").toString().isEmpty();
    if (!PageHasChat() || textIsSelected) return;
    Device::CopyToClipboard(chatLog);
    Requestor::ShowMessage(Tr("Messages/chat_copied_to_clipboard"));
}

bool ChatPanel::IsShowingChatEnd() const {
    // A running scroll is already on its way to the end, and content that barely exceeds the view
    // has nothing worth scrolling to.
    return scrolling.IsRunning() || GetScrollPosition() < END_POSITION ||
           chatContent->height() < chatScrollRect->height() + END_DISTANCE;
}

void ChatPanel::ScrollToEnd() {
    scrolling.Stop();
    scrolling = StartTask(RunScrollToEnd());
}

Task ChatPanel::RunScrollToEnd() {
    // Waits a frame and lays the panel out again, so that the start position is measured with the
    // new rows in place.
    co_await NextFrame();
    Element(this).Relayout();
    // While this flag is set GetScrollPosition answers 0, so it must be cleared before the real
    // position is read. A view already at the end then skips the loop.
    scrolling_to_end = false;
    const double startPosition = GetScrollPosition();
    const double startTime = Clock::Real();
    scrolling_to_end = startPosition > 0;
    while (scrolling_to_end) {
        co_await NextFrame();
        const double progress = std::min(1.0, (Clock::Real() - startTime) / SCROLL_TO_END_DURATION);
        // Fast at first and slow at the end: halfway through, sin(45°) is 0.71, so a start at 0.4
        // has come down to about 0.12. Progress is capped at 1, which makes the last step land on
        // 0.
        SetScrollPosition(startPosition * (1 - std::sin(progress * std::numbers::pi / 2)));
        scrolling_to_end = progress < 1;
    }
}

void ChatPanel::OnPointerDown(QPointF position) {
    drag = {position, height(), IsShowingChatEnd()};
    Log("previousPointerPosition: (", position.x(), ", ", position.y(), ")");
}

void ChatPanel::OnDrag(QPointF position) {
    if (!drag) return;
    // The stored position stays that of the press, so the height follows the whole distance: a
    // press at 180 with a height of 200, dragged to 230, gives 250.
    SetLimitedHeight(drag->startingHeight + position.y() - drag->previousPointerPosition.y());
    if (!drag->startingShowsChatEnd) return;
    // The new height has to reach the scroll view before the position is set.
    Element(this).Relayout();
    SetScrollPosition(0);
}

void ChatButtonFlasher::Update() {
    const ChatPanel& chat = *ChatPanel::instance;
    // The absolute sine gives a pulse every π/4 seconds, about 0.79.
    const double flash = chat.messageWaiting ? std::abs(std::sin(FLASH_SPEED * Clock::Game())) : 0;
    chatIsOpen = Main::instance->chatActive;
    color = chatIsOpen ? chat.buttonOnColor : Blend(chat.buttonNormalColor, chat.buttonFlashColor, flash);
}
