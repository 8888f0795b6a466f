// Workshops: entering them, and what their hosts change.
#include <algorithm>

#include "server/api/endpoints.h"
#include "server/api/replies.h"
#include "server/files.h"
#include "server/secrets.h"
#include "wire/numbers.h"

namespace server {
namespace {

constexpr size_t MAX_URL_LENGTH = 2000;
// A host adds each address by hand, so a real lobby has a few dozen at most; every member gets all of them on entering,
// and at this bound that is 1 MB of plain addresses, 4 MB of ones in characters outside ASCII.
constexpr size_t MAX_LOBBY_IMAGES = 500;
// And all the lobbies of one host, ten full ones, or new workshops would let one host fill the disk with addresses.
constexpr int MAX_LOBBY_IMAGES_OF_HOST = 5'000;

// The app files these among the user's own puzzles, so a member gets only the rooms that they play in.
std::vector<Instance> RoomsPlayedBy(Transaction& db, const Workshop& workshop, int userID) {
    std::vector<Instance> rooms;
    for (const int id : workshop.puzzles) {
        // Every id in the workshop's puzzles must name a stored instance, and that instance a
        // stored puzzle: value() throws on an empty optional.
        Instance room = db.FindInstance(id).value();
        const bool withdrawn = db.FindPuzzle(room.puzzle_id).value().removed;
        if (!withdrawn && room.RoleOf(userID) == Role::Player) rooms.push_back(std::move(room));
    }
    return rooms;
}

// Builds the reply shared by starting, entering and joining a workshop. It reads the workshop anew
// by its id, so a change made earlier in the call, such as a new member, has to be written to the
// database before this runs.
JsonObject Describe(Call& call, int workshopID) {
    const Workshop workshop = call.Db().FindWorkshop(workshopID).value();
    JsonArray imageUrls;
    for (const std::string& url : workshop.image_urls) imageUrls.Add(url);
    // "puzzles" lists the ids of all rooms, while "puzzle_instances" holds full records only of
    // the rooms that the caller plays in, so the two may differ in length.
    const JsonObject details{{"join_code", workshop.join_code},
                             {"cur_image_url", workshop.cur_image_url},
                             {"image_urls", imageUrls},
                             {"members", JoinIntList(workshop.members)},
                             {"puzzles", JoinIntList(workshop.puzzles)},
                             {"room_assignments", ToJson(workshop.room_assignments)},
                             {"rooms_open", workshop.rooms_open},
                             {"puzzle_instances", ToJson(RoomsPlayedBy(call.Db(), workshop, call.user.id))}};
    return {{"workshop", Summary(workshop).Append(details)},
            {"username_map", UsernameMap().Add(workshop.members).ToJson(call.Db())}};
}

Workshop HostedWorkshop(Call& call) {
    Workshop workshop = NamedWorkshop(call);
    Require(workshop.host == call.user.id, NOT_ALLOWED);
    return workshop;
}

void AddRoom(Call& call, const Workshop& workshop) {
    const Instance instance = NamedInstance(call, "int_val");
    // The caller has to host the instance as well as the workshop, so nobody can add another
    // host's game as a room.
    Require(instance.host == call.user.id, NOT_ALLOWED);
    call.Db().AddRoom(workshop.id, instance.id);
}

void AssignRoom(Call& call, const Workshop& workshop) {
    const int member = call.Int("int_val");
    // The room's id arrives in the field otherwise used for text, because "int_val" already
    // carries the member. NO_ID is accepted without being a room of the workshop.
    const int room = call.Int("string_val");
    Require(workshop.HasMember(member), "not_member");
    Require(room == NO_ID || workshop.HasRoom(room), "not_workshop_puzzle");
    call.Db().AssignRoom(workshop.id, member, room);
}

}  // namespace

JsonObject StartWorkshop(Call& call) {
    std::string code;
    // Draws again for as long as a workshop already has the code, since joining finds a workshop
    // by its code alone.
    do code = RandomCode(JOIN_CODE_LENGTH);
    while (call.Db().FindWorkshopByCode(code));
    return Describe(call, call.Db().CreateWorkshop(call.user.username + "'s workshop", call.user.id, code));
}

JsonObject EnterWorkshop(Call& call) {
    const Workshop workshop = NamedWorkshop(call);
    Require(workshop.HasMember(call.user.id), "not_member");
    return Describe(call, workshop.id);
}

JsonObject JoinWorkshopByCode(Call& call) {
    const auto workshop = call.Db().FindWorkshopByCode(std::string(call.Bytes("join_code")));
    // The lines below dereference the optional, so this check has to stay ahead of them.
    call.RequireRightGuess(workshop.has_value(), "code_not_found");
    call.Db().AddWorkshopMember(workshop->id, call.user.id);
    return Describe(call, workshop->id);
}

// Commands work in two ways. Title, open rooms and current image change the local copy, which
// UpdateLobby writes at the end; images, rooms and assignments are written at once by calls of
// their own, and the local copy does not show them. An unknown command throws before UpdateLobby
// is reached.
JsonObject ModifyWorkshop(Call& call) {
    Workshop workshop = HostedWorkshop(call);
    const std::string_view command = call.Bytes("command");
    if (command == "modify_title") {
        workshop.title = call.Text("string_val", 1, MAX_TITLE_LENGTH);
    } else if (command == "open_or_close_breakouts") {
        workshop.rooms_open = call.Flag("int_val");
    } else if (command == "set_cur_image_url") {
        // A minimum length of 0 lets the host clear the current image, whereas a title or a listed
        // address needs at least one character.
        workshop.cur_image_url = call.Text("string_val", 0, MAX_URL_LENGTH);
    } else if (command == "add_image_url") {
        const std::string url = call.Text("string_val", 1, MAX_URL_LENGTH);
        const bool listed = std::ranges::find(workshop.image_urls, url) != workshop.image_urls.end();
        // An address already in the list passes whatever the counts are. A new one needs room
        // under both bounds: with 500 in this lobby it is refused, and so it is with 20 here if
        // the host's lobbies hold 5,000 together.
        Require(listed || (workshop.image_urls.size() < MAX_LOBBY_IMAGES &&
                           call.Db().CountLobbyImagesOfHost(workshop.host) < MAX_LOBBY_IMAGES_OF_HOST),
                "too_many_images");
        call.Db().AddWorkshopImage(workshop.id, url);
    } else if (command == "remove_image_url") {
        call.Db().RemoveWorkshopImage(workshop.id, call.Text("string_val", 1, MAX_URL_LENGTH));
    } else if (command == "add_breakout_puzzle") {
        AddRoom(call, workshop);
    } else if (command == "assign_breakout_puzzle") {
        AssignRoom(call, workshop);
    } else {
        throw Refusal{BAD_REQUEST};
    }
    call.Db().UpdateLobby(workshop);
    return {};
}

JsonObject UploadWorkshopImage(Call& call) {
    // Called only for its check, which throws unless the caller hosts the workshop, so a refused
    // request writes no file.
    HostedWorkshop(call);
    // One relative path serves twice, below the data directory for the file and after the base URL
    // for the reply. The lobby's list is left alone here; "add_image_url" is what extends it.
    const std::string path = std::string(LOBBY_DIRECTORY) + '/' + RandomToken() + ".jpg";
    SaveFile(call.services.dataDirectory / path, call.UploadedPicture().image);
    return {{"url", call.request.baseUrl + path}};
}

}  // namespace server
