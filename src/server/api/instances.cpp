// Starting an instance, finding one, and the four ways into one.
#include "server/api/endpoints.h"
#include "server/api/replies.h"
#include "server/secrets.h"

namespace server {
namespace {

constexpr int MIN_BOARD_SIDE = 2;
constexpr int MAX_BOARD_SIDE = 100;
constexpr int OPEN_PUZZLES_LISTED = 50;

// Draws again until no instance has the code. JoinByCode finds an instance by its code alone, so
// two instances with the same one could not be told apart.
std::string UnusedJoinCode(Transaction& db) {
    std::string code;
    do code = RandomCode(JOIN_CODE_LENGTH);
    while (db.FindInstanceByCode(code));
    return code;
}

void ClaimOpenPuzzle(Call& call, const Puzzle& puzzle) {
    Require(!puzzle.IsCustom(), NOT_ALLOWED);
    if (call.Db().now < call.user.next_open_puzzle_allowed_time) call.RefuseAsThrottled("open puzzles");
    call.user.next_open_puzzle_allowed_time = call.Db().now + CREATE_OPEN_PUZZLE_PERIOD;
}

JsonObject Describe(Call& call, std::string_view instanceKey, const Instance& instance) {
    return {{"puzzle", ToJson(ExistingPuzzle(call, instance.puzzle_id))},
            {instanceKey, ToJson(instance)},
            {"username_map", UsernameMap().Add(instance).ToJson(call.Db())}};
}

// The last step of all four ways in, so the refusal of blocked users stands here once for all of
// them.
JsonObject Join(Call& call, const Instance& instance) {
    Require(instance.RoleOf(call.user.id) != Role::Blocked, "blocked");
    call.Db().SetRole(instance.id, call.user.id, Role::Player);
    // Read again, because the instance passed in was loaded before the role changed and does not
    // list the new player.
    return Describe(call, "instance", call.Db().FindInstance(instance.id).value());
}

// Each call enters one direction, so the host and the newcomer both get the other as a friend.
JsonObject JoinAsFriend(Call& call, const Instance& instance) {
    call.Db().AddFriend(call.user.id, instance.host);
    call.Db().AddFriend(instance.host, call.user.id);
    return Join(call, instance);
}

}  // namespace

JsonObject StartPuzzle(Call& call) {
    Transaction& db = call.Db();
    const Puzzle puzzle = ExistingPuzzle(call, call.Int("puzzle_id"));
    Require(!puzzle.IsCustom() || puzzle.custom_creator_id == call.user.id, NOT_ALLOWED);
    const Instance instance{
        .puzzle_id = puzzle.id,
        .host = call.user.id,
        .join_code = UnusedJoinCode(db),
        .width = call.Int("width", MIN_BOARD_SIDE, MAX_BOARD_SIDE),
        .height = call.Int("height", MIN_BOARD_SIDE, MAX_BOARD_SIDE),
        .options = {call.Flag("rotate_pieces"), call.Flag("allow_auto_sort"), call.Flag("show_box")},
        .open = call.Flag("open")};
    // Has to come before UpdateUser, which stores the time set here together with the preferences.
    if (instance.open) ClaimOpenPuzzle(call, puzzle);

    call.user.preferences = instance.options;
    db.UpdateUser(call.user);
    // The puzzle's popularity is part of the library that the apps cache.
    if (!puzzle.IsCustom()) db.RaiseLibraryVersion();
    // Read back by its new id, so that the reply holds what was stored and not the partly filled
    // instance above.
    return ToJson(db.FindInstance(db.CreateInstance(instance)).value());
}

JsonObject GetPuzzleInstance(Call& call) {
    const Instance instance = NamedInstance(call);
    const Role role = instance.RoleOf(call.user.id);
    // Outsiders and blocked users get the same answer, which does not tell them what their role
    // is.
    Require(role == Role::Player || role == Role::Invited, "instance_not_found");
    return Describe(call, "puzzle_instance", instance);
}

JsonObject GetOpenPuzzles(Call& call) {
    auto instances = call.Db().OpenInstancesFor(call.user.id, OPEN_PUZZLES_LISTED);
    // The code is the host's to give out: it makes its user the host's friend.
    for (Instance& instance : instances) instance.join_code.clear();
    return {{"open_puzzles", ToJson(instances)}, {"username_map", UsernameMap().Add(instances).ToJson(call.Db())}};
}

JsonObject RemoveInstance(Call& call) {
    const Instance instance = NamedInstance(call);
    Require(instance.RoleOf(call.user.id) == Role::Player, "user_not_playing");
    call.Db().HideInstance(instance.id, call.user.id);
    return {};
}

JsonObject JoinByCode(Call& call) {
    const auto instance = call.Db().FindInstanceByCode(std::string(call.Bytes("join_code")));
    // Has to refuse an empty result, since the next line dereferences it.
    call.RequireRightGuess(instance.has_value(), "code_not_found");
    return JoinAsFriend(call, *instance);
}

JsonObject JoinByInvitation(Call& call) {
    const Instance instance = NamedInstance(call);
    // Lets more than the invited through: a player may join again, and a blocked user is refused
    // later, in Join.
    Require(instance.RoleOf(call.user.id) != Role::Outsider, "user_not_invited");
    return JoinAsFriend(call, instance);
}

JsonObject JoinOpenPuzzle(Call& call) {
    const Instance instance = NamedInstance(call);
    Require(instance.open, "instance_not_open");
    // Join and not JoinAsFriend: strangers who meet in an open puzzle do not become friends by it.
    return Join(call, instance);
}

JsonObject JoinByWorkshop(Call& call) {
    const Instance instance = NamedInstance(call, "instance_id");
    const Workshop workshop = NamedWorkshop(call);
    Require(workshop.HasMember(call.user.id), "not_member");
    // Membership alone is not enough. Without this check a member of any workshop could enter any
    // instance by its id.
    Require(workshop.HasRoom(instance.id), "not_workshop_puzzle");
    return Join(call, instance);
}

}  // namespace server
