// Everything an app needs to start, in one reply.
#include "server/api/endpoints.h"
#include "server/api/replies.h"
#include "server/secrets.h"
#include "wire/numbers.h"

namespace server {
namespace {

constexpr int REQUIRED_CLIENT_VERSION = 13;
constexpr size_t MAX_CLIENT_ID_LENGTH = 200;

// A taken name gets one more random digit instead of a fresh draw, so the choice widens with each
// clash: if Player4821 is taken, it may try Player48217, then Player482170.
std::string FreeUsername(Transaction& db) {
    std::string name = "Player" + std::to_string(RandomInRange(1000, 9999));
    while (db.FindUserByName(name)) name += std::to_string(RandomInRange(0, 9));
    return name;
}

JsonObject ServiceFacts(Call& call) {
    const std::string adminEmail = call.Db().AdminEmail();
    const JsonObject gameServer{{"ID", 1},
                                {"name", "Interlock"},
                                {"address", call.request.host},
                                {"port", call.services.gamePort},
                                {"language", "English"}};
    // contact_url is empty when there is no admin address, so the app does not get a bare
    // "mailto:".
    return {{"required_client_version", REQUIRED_CLIENT_VERSION},
            {"contact_url", adminEmail.empty() ? "" : "mailto:" + adminEmail},
            {"create_open_puzzle_period", CREATE_OPEN_PUZZLE_PERIOD},
            {"puzzle_images_dir", IMAGES_DIRECTORY},
            {"puzzle_thumbnails_dir", THUMBNAILS_DIRECTORY},
            {"server_time", call.Db().now},
            {"segment_id", SEGMENT_ID},
            {"servers", JsonArray().Add(gameServer)}};
}

// The password hash itself is not sent: created_password only tells whether there is one.
JsonObject Account(const User& user) {
    return {{"username", user.username},
            {"userID", user.id},
            {"email", user.email},
            {"admin", user.admin},
            {"workshop_host", true},
            {"custom_username", user.custom_username},
            {"tutorial_completed", user.tutorial_completed},
            {"terms_accepted", user.terms_accepted},
            {"pref_rotate_pieces", user.preferences.rotate_pieces},
            {"pref_allow_auto_sort", user.preferences.allow_auto_sort},
            {"pref_show_box", user.preferences.show_box},
            {"next_open_puzzle_allowed_time", user.next_open_puzzle_allowed_time},
            {"creation_time", user.creation_time},
            {"created_password", !user.passwordHash.empty()}};
}

JsonObject Library(Transaction& db, std::optional<int> cachedVersion) {
    JsonArray tags;
    // A tag's id is its place in db.Tags(), counted from 1, so a change in that order renumbers
    // the tags.
    for (int id = 0; const std::string& name : db.Tags()) tags.Add(JsonObject{{"id", ++id}, {"name", name}});
    const int version = db.LibraryVersion();
    JsonObject library{{"puzzle_library_version", version}, {"tags", tags}};
    // Compared for equality, not order. With version 7 here, a cached 7 leaves the puzzles out,
    // while 6, 9 or no version sends them, since an empty optional equals no number.
    if (cachedVersion != version) library.Add("all_puzzles", ToJson(db.Library()));
    return library;
}

JsonObject Belongings(Transaction& db, int userID) {
    const auto friends = db.Friends(userID);
    const auto instances = db.InstancesOf(userID, Role::Player);
    const auto invitations = db.InstancesOf(userID, Role::Invited);
    UsernameMap names;
    names.Add(std::vector{userID}).Add(friends).Add(instances).Add(invitations);

    JsonArray workshops;
    for (const Workshop& workshop : db.WorkshopsOf(userID)) {
        workshops.Add(Summary(workshop));
        // Hosts need names too, so the map can be written only after this loop.
        names.Add(std::vector{workshop.host});
    }
    return {{"friends", JoinIntList(friends)},
            {"num_puzzles_played", instances.size()},
            {"removed_instances", JoinIntList(db.HiddenInstances(userID))},
            {"custom_puzzles", ToJson(db.CustomPuzzlesKnownTo(userID))},
            {"instances", ToJson(instances)},
            {"invitations", ToJson(invitations)},
            {"workshops", workshops},
            {"username_map", names.ToJson(db)}};
}

}  // namespace

JsonObject Connect(Call& call) {
    Transaction& db = call.Db();
    // Text refuses a missing or empty id, so devices without one cannot end up sharing a user.
    const std::string device = Fingerprint(call.Text("unique_id", 1, MAX_CLIENT_ID_LENGTH));
    if (!db.DeviceOwner(device)) {
        // This throws before CreateUser when the address has made too many, so a refused device
        // leaves no user behind.
        call.AllowNewUser();
        db.CreateUser(FreeUsername(db), device);
    }
    // A new device is found too, as this reads through the transaction that has just created its
    // owner. It must come before the steps below, which use call.user. That may be another user
    // than the device's owner, when account_id names an account.
    call.Identify();
    db.SetDeviceSession(device, call.user.id);

    return ServiceFacts(call)
        .Append(Account(call.user))
        .Append(OwnCounters(db, call.user.id))
        .Append(Library(db, ParseInt(call.Bytes("cached_puzzle_library_version"))))
        .Append(Belongings(db, call.user.id));
}

}  // namespace server
