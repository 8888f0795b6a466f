// The five ways to ask the service for an instance. Each files what it is given and hands over to the join handshake.
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/relay.h"
#include "pages/my_puzzles_page.h"
#include "play/new_puzzle_options.h"

namespace {

// In real seconds. A request made sooner than this after a join attempt began is dropped.
constexpr double REPEAT_ATTEMPT_JOIN_DELAY = 2;
constexpr ApiReply::KnownCode INSTANCE_NOT_FOUND{"instance_not_found", "Messages/puzzle_not_found"};
constexpr ApiReply::KnownCode PUZZLE_NOT_FOUND{"puzzle_not_found", "Messages/puzzle_not_found"};
constexpr ApiReply::KnownCode BLOCKED{"blocked", "Messages/blocked_by_host"};

// A start time of 0 stands for no attempt. With an attempt begun at 50, this holds at 51.5 and no
// longer at 52.
bool JoinHasJustBegun(const Main& main) {
    return main.attemptToJoinStartTime != 0 && Clock::Real() - main.attemptToJoinStartTime < REPEAT_ATTEMPT_JOIN_DELAY;
}

// Both times are in seconds since the epoch and are compared in UTC, whatever the device's time
// zone. 1706745599 and 1706745600 are one second apart but fall in January and February 2024, so
// they give false. The year is compared too, or the same month of two years would match.
bool SameMonth(int time, int otherTime) {
    const QDate date = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc()).date();
    const QDate otherDate = QDateTime::fromSecsSinceEpoch(otherTime, QTimeZone::utc()).date();
    return date.year() == otherDate.year() && date.month() == otherDate.month();
}

// The service counts an instance among the user's played puzzles once the user is a player, and its finish for each
// of its players.
void CountAsTheServiceDoes(Main& main, const PuzzleInstanceInfo* known, const PuzzleInstanceInfo& instance) {
    const auto plays = [&](const PuzzleInstanceInfo& record) {
        return std::ranges::find(record.players, main.userID) != record.players.end();
    };
    // The record may be null for an instance not seen before. Testing it here also guards the use
    // of known in the completion check below.
    const bool wasPlayer = known && plays(*known);
    // Only the step from not being a player to being one counts, so joining the same puzzle again
    // adds nothing.
    if (!wasPlayer && plays(instance)) ++main.num_puzzles_played;
    // A finish counts only if the old record had the user as a player and was not complete. An
    // instance that is new here and already finished adds to the played puzzles, but not to the
    // completions.
    if (wasPlayer && !known->IsCompleted() && instance.IsCompleted()) {
        main.CountCompletion(SameMonth(instance.completion_time, main.GetCurrentServerTime()));
    }
}

// Brings the new record into the list, and takes its id off the removed ones. The counting has to
// come before CopyFrom, which overwrites the old record that it compares with. A known instance is
// updated in place rather than replaced, so that whoever shares the pointer sees the new values.
void FileInstance(Main& main, const PuzzleInstanceInfo& instance) {
    main.removed_instances.erase(instance.id);
    const InstancePtr known = main.GetInstanceInfo(instance.id);
    CountAsTheServiceDoes(main, known.get(), instance);
    if (known) {
        known->CopyFrom(instance);
        return main.myPuzzlesPage->UpdateInProgressEntry(known);
    }
    main.puzzle_instance_list.push_back(std::make_shared<PuzzleInstanceInfo>(instance));
    main.myPuzzlesPage->RecordPuzzlePlayed(main.puzzle_instance_list.back());
}

TaskOf<ApiReply> AskToJoin(const char* endpoint, Form parameters) {
    return Api::Get(endpoint, std::move(parameters), {.logPrefix = ApiOptions::LOG_RESULT});
}

// Gives whether the puzzle was entered.
TaskOf<bool> JoinAsGranted(Main& main, ApiReply reply) {
    // The puzzle's own record is optional in the reply, while the instance is required.
    if (reply["puzzle"].IsObject()) main.RecordPuzzleInfo(PuzzleInfo(reply["puzzle"]));
    const PuzzleInstanceInfo instance(reply["instance"]);
    // An id of 0 or less means that the reply held no usable instance, so nothing is filed and the
    // player is told.
    if (instance.id <= 0) {
        Requestor::ShowMessage(Tr("Messages/error_joining_puzzle"));
        co_return false;
    }
    FileInstance(main, instance);
    co_return co_await main.RunJoin(instance.id, false);
}

// The service has made the two friends, and both devices catch up.
void GreetHost(Main& main) {
    // Reads the open puzzle, so this may run only after JoinAsGranted has given true. A host who
    // comes back to their own puzzle is left out, or they would become their own friend.
    const int host = main.puzzleInstance->host;
    if (host == main.userID) return;
    Main::AddFriend(host, main.GetUsername(host));
    Relay::ToUser(host, Relay::Event(RelayedEvent::ADD_FRIEND,
                                     {{"target_user_id", main.userID}, {"target_username", main.username}}));
}

// The options are taken by value, because the task goes on after StartPuzzle has returned and its
// reference may be gone. The three choices are also kept as preferences, whether or not the
// request succeeds.
Task Start(Main& main, NewPuzzleOptions options) {
    main.pref_rotate_pieces = options.rotatePieces;
    main.pref_allow_auto_sort = options.allowAutoSort;
    main.pref_show_box = options.showBox;
    const auto reply = co_await Api::Post("start_puzzle", {{"puzzle_id", options.puzzleID},
                                                           {"width", options.size.width()},
                                                           {"height", options.size.height()},
                                                           {"rotate_pieces", options.rotatePieces},
                                                           {"allow_auto_sort", options.allowAutoSort},
                                                           {"show_box", options.showBox},
                                                           {"open", options.open},
                                                           {"chosen_from_popular", options.chosenFromPopular}});
    if (reply.web.isNetworkError) co_return Log("Network error");
    // Here the whole reply is the instance, unlike the join replies, which hold it under
    // "instance".
    const PuzzleInstanceInfo instance(reply.json);
    if (instance.id <= 0) co_return Log("Error processing new puzzle instance: the reply names none.");
    Log("puzzleInstanceInfo puzzle_id: ", instance.puzzle_id, ", time_elapsed: ", instance.time_elapsed);

    FileInstance(main, instance);
    // The wait for the next open puzzle counts from server time, and starts once the service has
    // given an instance, even if entering it then fails. At server time 1000 with a period of 300,
    // the next is allowed at 1300.
    if (options.open) main.next_open_puzzle_allowed_time = main.GetCurrentServerTime() + main.create_open_puzzle_period;
    // The first save goes to the service as well as the device, and only once the puzzle was
    // entered, as saving works on the open puzzle.
    if (co_await main.RunJoin(instance.id, true)) main.SavePuzzleState(true);
}

Task JoinByCode(Main& main, QString code) {
    const auto reply = co_await AskToJoin("join_by_code", {{"join_code", code}});
    // Each code is paired with the message that explains it, and the last argument is the general
    // message for this way of joining.
    if (!reply.SucceededOrExplain({{"code_not_found", "Messages/no_puzzle_with_join_code"}, PUZZLE_NOT_FOUND, BLOCKED},
                                  "Messages/error_joining_puzzle_with_code")) {
        co_return;
    }
    if (co_await JoinAsGranted(main, reply)) GreetHost(main);
}

Task JoinByInvitation(Main& main, int instanceID) {
    const auto reply = co_await AskToJoin("join_by_invitation", {{"puzzle_instance_id", instanceID}});
    if (!reply.SucceededOrExplain({INSTANCE_NOT_FOUND}, "Messages/error_joining_puzzle")) co_return;
    // Joining by code or by invitation makes friends of the player and the host; the workshop and
    // open joins below ignore the result and greet no one.
    if (co_await JoinAsGranted(main, reply)) GreetHost(main);
}

// The instance is sent as "instance_id" here, but as "puzzle_instance_id" by JoinByInvitation and
// JoinOpen.
Task JoinByWorkshop(Main& main, int instanceID, int workshopID) {
    const auto reply =
        co_await AskToJoin("join_by_workshop", {{"instance_id", instanceID}, {"workshop_id", workshopID}});
    if (reply.SucceededOrExplain({INSTANCE_NOT_FOUND,
                                  PUZZLE_NOT_FOUND,
                                  {"workshop_not_found", "Messages/puzzle_not_found"},
                                  {"not_workshop_puzzle", "Messages/puzzle_not_part_of_workshop"},
                                  {"not_member", "Messages/not_workshop_member"}},
                                 "Messages/error_joining_workshop_puzzle")) {
        co_await JoinAsGranted(main, reply);
    }
}

Task JoinOpen(Main& main, int instanceID) {
    const auto reply = co_await AskToJoin("join_open_puzzle", {{"puzzle_instance_id", instanceID}});
    if (reply.SucceededOrExplain({INSTANCE_NOT_FOUND, {"instance_not_open", "Messages/puzzle_not_open"}, BLOCKED},
                                 "Messages/error_joining_puzzle")) {
        co_await JoinAsGranted(main, reply);
    }
}

// The task is already made when this check runs, so the check can hold back a request only if a
// task does nothing until StartTask gets it. A dropped request gives the player no message.
void StartUnlessJoining(Main& main, Task task) {
    if (!JoinHasJustBegun(main)) main.StartTask(std::move(task));
}

}  // namespace

void Main::StartPuzzle(const NewPuzzleOptions& options) { StartUnlessJoining(*this, Start(*this, options)); }

void Main::JoinPuzzleByCode(const QString& code) {
    // Logged before the check for a running join, so a line here does not prove that a request was
    // sent.
    Log("JoinPuzzleByCode(): ", code);
    StartUnlessJoining(*this, JoinByCode(*this, code));
}

void Main::JoinPuzzleByInvitation(int instanceID) {
    Log("JoinPuzzleByInvitation(): ", instanceID);
    StartUnlessJoining(*this, JoinByInvitation(*this, instanceID));
}

void Main::JoinPuzzleByWorkshop(int instanceID, int workshopID) {
    Log("JoinPuzzleByWorkshop(): puzzle instance: ", instanceID, ", workshop: ", workshopID);
    StartUnlessJoining(*this, JoinByWorkshop(*this, instanceID, workshopID));
}

void Main::JoinOpenPuzzle(int instanceID) {
    Log("JoinOpenPuzzle(): ", instanceID);
    StartUnlessJoining(*this, JoinOpen(*this, instanceID));
}
