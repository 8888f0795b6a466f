#include "server/api/router.h"

#include <malloc.h>

#include <algorithm>

#include "server/api/endpoints.h"

namespace server {
namespace {

constexpr int HTTP_OK = 200;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_NOT_FOUND = 404;
// Past this, the pieces that a reply was built from are given back to the system once it is written.
constexpr size_t LARGE_REPLY_BYTES = 256 << 10;

struct Endpoint {
    std::string_view name;
    JsonObject (*answer)(Call&);
    bool identifiesItself = false;
    // The app looks for no "success" in the reply, so only the HTTP status can refuse.
    bool bareReply = false;
    bool takesPicture = false;
};

constexpr Endpoint ENDPOINTS[] = {
    {.name = "connect", .answer = Connect, .identifiesItself = true, .bareReply = true},
    {"change_username", ChangeUsername},
    {"change_email", ChangeEmail},
    {"tutorial_completed", TutorialCompleted},
    {"terms_accepted", TermsAccepted},
    {"add_friend", AddFriend},
    {"remove_friend", RemoveFriend},
    {"create_password", CreatePassword},
    {"log_in", LogIn},
    {"change_password", ChangePassword},
    {"reset_password", ResetPassword},
    {.name = "upload_custom_puzzle", .answer = UploadCustomPuzzle, .takesPicture = true},
    {"delete_custom_puzzle", DeleteCustomPuzzle},
    {.name = "start_puzzle", .answer = StartPuzzle, .bareReply = true},
    {"get_puzzle_instance", GetPuzzleInstance},
    {"get_open_puzzles", GetOpenPuzzles},
    {"remove_instance", RemoveInstance},
    {"join_by_code", JoinByCode},
    {"join_by_invitation", JoinByInvitation},
    {"join_open_puzzle", JoinOpenPuzzle},
    {"join_by_workshop", JoinByWorkshop},
    {"invite_by_username", InviteByUsername},
    {"invite_by_id", InviteByID},
    {"invite_by_email", InviteByEmail},
    {"cancel_invitation", CancelInvitation},
    {"remove_player", RemovePlayer},
    {"save_state", SaveState},
    {"load_state", LoadState},
    {"start_workshop", StartWorkshop},
    {"enter_workshop", EnterWorkshop},
    {"join_workshop_by_code", JoinWorkshopByCode},
    {"modify_workshop", ModifyWorkshop},
    {.name = "upload_workshop_image", .answer = UploadWorkshopImage, .takesPicture = true},
    {"record_feedback", RecordFeedback},
    {.name = "puzzle_complete", .answer = PuzzleComplete, .identifiesItself = true},
};

const Endpoint* FindEndpoint(std::string_view name) {
    const auto* found = std::ranges::find(ENDPOINTS, name, &Endpoint::name);
    return found == std::end(ENDPOINTS) ? nullptr : found;
}

Reply AnswerCall(Services& services, std::string_view name, const Request& request) {
    const Endpoint* endpoint = FindEndpoint(name);
    if (!endpoint) return RefusalReply(HTTP_NOT_FOUND, "not_found");
    try {
        Call call(services, request);
        if (!endpoint->identifiesItself) call.Identify();
        const JsonObject reply = endpoint->answer(call);
        call.Commit();
        return {HTTP_OK, endpoint->bareReply ? reply.Text() : JsonObject{{"success", "true"}}.Append(reply).Text()};
    } catch (const Refusal& refusal) {
        return RefusalReply(endpoint->bareReply ? HTTP_BAD_REQUEST : HTTP_OK, refusal.code);
    }
}

}  // namespace

size_t MaxBodyBytes(std::string_view name) {
    const Endpoint* endpoint = FindEndpoint(name);
    return endpoint && endpoint->takesPicture ? MAX_PICTURE_BODY_BYTES : MAX_FORM_BODY_BYTES;
}

Reply Answer(Services& services, std::string_view name, const Request& request) {
    Reply reply = AnswerCall(services, name, request);
    // The allocator keeps what a thread freed in that thread's arena, in pieces too small to be mapped apart, and any
    // of the many HTTP threads may build a large reply: a lobby of many addresses, read by a few members, left hundreds
    // of MiB behind.
    if (reply.json.size() >= LARGE_REPLY_BYTES) malloc_trim(0);
    return reply;
}

Reply RefusalReply(int status, const char* code) {
    return {status, JsonObject{{"success", "false"}, {"message", code}}.Text()};
}

}  // namespace server
