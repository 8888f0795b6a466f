// The names under "command" on the game link.
#pragma once

#include <string_view>

// From the app to the server.
namespace Command {
// Names the commands and events of the game link, grouped by who sends them. Each constant's text
// is its own name in lower case, and that text is what the other side sees, so changing it changes
// the protocol while renaming the constant does not. The views point at string literals and stay
// valid for the whole run of the program.
inline constexpr std::string_view CONNECT = "connect";
inline constexpr std::string_view REQUEST_PING = "request_ping";
inline constexpr std::string_view CHANGE_USERNAME = "change_username";
inline constexpr std::string_view JOIN_GAME = "join_game";
inline constexpr std::string_view EXIT_GAME = "exit_game";
inline constexpr std::string_view JOIN_GROUP = "join_group";
inline constexpr std::string_view EXIT_GROUP = "exit_group";
inline constexpr std::string_view REQUEST_PLAYER_COUNTS = "request_player_counts";
// This and the next two are the commands that carry a RelayedEvent.
inline constexpr std::string_view SEND_TO_GAME = "send_to_game";
inline constexpr std::string_view SEND_TO_GROUP = "send_to_group";
inline constexpr std::string_view SEND_TO_USER = "send_to_user";
}  // namespace Command

// From the server itself.
namespace ServerMessage {
// Differs from the command "connect" only in its ending, so the two must be compared whole.
inline constexpr std::string_view CONNECTED = "connected";
// The app's counterpart is "request_ping"; the bare word belongs to the server's direction.
inline constexpr std::string_view PING = "ping";
inline constexpr std::string_view MEMBERS = "members";
inline constexpr std::string_view GROUP_MEMBERS = "group_members";
inline constexpr std::string_view PLAYER_COUNTS = "player_counts";
inline constexpr std::string_view ANNOUNCEMENT = "announcement";
inline constexpr std::string_view DISCONNECT = "disconnect";
inline constexpr std::string_view NOT_IN_GAME = "not_in_game";
inline constexpr std::string_view NOT_IN_GROUP = "not_in_group";
inline constexpr std::string_view LOGIN_ON_ANOTHER_DEVICE = "login_on_another_device";
}  // namespace ServerMessage

// From one app to others, inside one of the three "send_to" commands.
namespace RelayedEvent {
inline constexpr std::string_view RESERVE_PIECE = "reserve_piece";
// The text is also the beginning of "move_group", so a test for a prefix would confuse the two.
inline constexpr std::string_view MOVE = "move";
inline constexpr std::string_view MOVE_GROUP = "move_group";
inline constexpr std::string_view SORT = "sort";
inline constexpr std::string_view USER_SELECTION_STATE = "user_selection_state";
inline constexpr std::string_view USER_MUTE_STATE = "user_mute_state";
inline constexpr std::string_view REQUEST_SAVE_STATE = "request_save_state";
inline constexpr std::string_view SAVE_STATE_COMPLETE = "save_state_complete";
inline constexpr std::string_view PUZZLE_FINISHED = "puzzle_finished";
inline constexpr std::string_view CHAT_MESSAGE = "chat_message";
inline constexpr std::string_view ADD_FRIEND = "add_friend";
inline constexpr std::string_view USER_REMOVED = "user_removed";
// Three events have a second form with "target_" in front: this one and the two for invitations.
// The two forms are separate names, and a receiver has to match each of them.
inline constexpr std::string_view TARGET_USER_REMOVED = "target_user_removed";
inline constexpr std::string_view INVITATION_SENT = "invitation_sent";
inline constexpr std::string_view TARGET_INVITATION_SENT = "target_invitation_sent";
inline constexpr std::string_view INVITATION_CANCELLED = "invitation_cancelled";
inline constexpr std::string_view TARGET_INVITATION_CANCELLED = "target_invitation_cancelled";
// From here on the names share the prefix "workshop_", which keeps "workshop_message" apart from
// "chat_message".
inline constexpr std::string_view WORKSHOP_MESSAGE = "workshop_message";
inline constexpr std::string_view WORKSHOP_CHANGE_TITLE = "workshop_change_title";
inline constexpr std::string_view WORKSHOP_SET_CUR_IMAGE_URL = "workshop_set_cur_image_url";
inline constexpr std::string_view WORKSHOP_BREAKOUTS_OPEN_OR_CLOSE = "workshop_breakouts_open_or_close";
inline constexpr std::string_view WORKSHOP_SET_BREAKOUT_PUZZLE = "workshop_set_breakout_puzzle";
inline constexpr std::string_view WORKSHOP_PUZZLE_PROGRESS = "workshop_puzzle_progress";
}  // namespace RelayedEvent
