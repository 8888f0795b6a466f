// What users say about themselves, and whom they count as friends.
#include "server/api/endpoints.h"
#include "server/text.h"

namespace server {
namespace {

constexpr size_t MAX_USERNAME_LENGTH = 20;

// Changes to call.user last only once they are stored here, so the endpoints that edit it end with
// this.
JsonObject SaveUser(Call& call) {
    call.Db().UpdateUser(call.user);
    return {};
}

}  // namespace

JsonObject ChangeUsername(Call& call) {
    // Read without an upper limit because the limit applies to characters after trimming: a name
    // of 20 letters with a space at either end is accepted.
    const std::string name = Trim(call.Text("username", 1, SIZE_MAX));
    Require(!name.empty() && CountCharacters(name) <= MAX_USERNAME_LENGTH, BAD_REQUEST);
    Require(!HasHiddenCharacter(name), "invalid_username");
    const auto holder = call.Db().FindUserByName(name);
    // Users may send the name that they already have.
    Require(!holder || holder->id == call.user.id, "username_taken");
    call.user.username = name;
    call.user.custom_username = true;
    return SaveUser(call);
}

JsonObject ChangeEmail(Call& call) {
    // An empty address removes the stored one, after which ResetPassword refuses this user.
    call.user.email = call.Text("email", 0, SIZE_MAX).empty() ? "" : call.EmailAddress("email");
    // It was mailed to an address that is no longer the user's.
    call.user.temporaryPasswordHash.clear();
    return SaveUser(call);
}

JsonObject TutorialCompleted(Call& call) {
    call.user.tutorial_completed = true;
    return SaveUser(call);
}

JsonObject TermsAccepted(Call& call) {
    call.user.terms_accepted = true;
    return SaveUser(call);
}

JsonObject AddFriend(Call& call) {
    call.Db().AddFriend(call.user.id, NamedUser(call, "friend_user_id").id);
    return {};
}

JsonObject RemoveFriend(Call& call) {
    // False from the database means that there was no such friend to remove.
    Require(call.Db().RemoveFriend(call.user.id, call.Int("target_user_id")), "user_not_a_friend");
    return {};
}

}  // namespace server
