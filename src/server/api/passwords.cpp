// Passwords, and the account ids that they earn.
#include "server/api/endpoints.h"
#include "server/secrets.h"
#include "server/text.h"

namespace server {
namespace {

// The app asks for 8 to 20 UTF-16 units, of which a character may take two.
constexpr int MIN_PASSWORD_UNITS = 8;
constexpr size_t MAX_PASSWORD_LENGTH = 20;
constexpr size_t TEMPORARY_PASSWORD_LENGTH = 12;
constexpr Time TEMPORARY_PASSWORD_LIFE = 60 * 60;

std::string NewPassword(const Call& call, std::string_view field) {
    const std::string password = call.Text(field, 1, MAX_PASSWORD_LENGTH);
    Require(QString::fromStdString(password).size() >= MIN_PASSWORD_UNITS, BAD_REQUEST);
    return password;
}

// The hash of the password that the guess is, own or temporary; empty when it is neither.
std::string MatchingHash(const User& user, std::string_view guess) {
    if (PasswordMatches(user.passwordHash, guess)) return user.passwordHash;
    const bool temporary = Now() < user.temporaryPasswordExpiry && PasswordMatches(user.temporaryPasswordHash, guess);
    return temporary ? user.temporaryPasswordHash : "";
}

// Compared as the user is now: the password may have been changed while the guess was being hashed.
void RequirePassword(const Call& call, const User& user, const std::string& matchingHash) {
    const bool current = matchingHash == user.passwordHash || matchingHash == user.temporaryPasswordHash;
    call.RequireRightGuess(!matchingHash.empty() && current, "incorrect_password");
}

JsonObject IssueAccountID(Call& call, int userID) {
    const std::string accountID = RandomToken();
    call.Db().AddAccount(Fingerprint(accountID), userID);
    return {{"account_id", accountID}};
}

}  // namespace

JsonObject CreatePassword(Call& call) {
    const std::string password = NewPassword(call, "password");
    const std::string email = call.EmailAddress("email");
    Require(call.user.passwordHash.empty(), NOT_ALLOWED);
    const std::string hash = call.Hashing([&] { return HashPassword(password); });
    // Asked again, since another request may have given it one meanwhile.
    Require(call.user.passwordHash.empty(), NOT_ALLOWED);

    call.user.passwordHash = hash;
    call.user.temporaryPasswordHash.clear();
    call.user.email = email;
    call.Db().UpdateUser(call.user);
    return IssueAccountID(call, call.user.id);
}

JsonObject LogIn(Call& call) {
    call.AllowGuess();
    const User user = UserWithUsername(call);
    const std::string matching = call.Hashing([&] { return MatchingHash(user, call.Bytes("password")); });
    RequirePassword(call, call.Db().FindUser(user.id).value(), matching);
    return IssueAccountID(call, user.id);
}

JsonObject ChangePassword(Call& call) {
    call.AllowGuess();
    const std::string password = NewPassword(call, "new_password");
    const auto [matching, hash] = call.Hashing(
        [&] { return std::pair(MatchingHash(call.user, call.Bytes("cur_password")), HashPassword(password)); });
    RequirePassword(call, call.user, matching);

    call.user.passwordHash = hash;
    call.user.temporaryPasswordHash.clear();
    call.Db().UpdateUser(call.user);
    const auto revokedDevices = call.Db().RevokeAccounts(call.user.id, call.account, call.device);
    call.Commit();
    for (const std::string& device : revokedDevices) call.services.links.disconnect(call.user.id, device);
    return {};
}

// The old password stays valid, or anybody who knows a user's address could lock them out.
JsonObject ResetPassword(Call& call) {
    const auto addressee = [&call] {
        User user = UserWithUsername(call);
        Require(!user.email.empty() && FoldCase(user.email) == FoldCase(call.Bytes("email")), "account_email_mismatch");
        return user;
    };
    // Only a reset that will be mailed costs a hash.
    const User asked = addressee();
    call.AllowMail(asked.id, asked.email);
    const std::string password = RandomCode(TEMPORARY_PASSWORD_LENGTH);
    const std::string hash = call.Hashing([&] { return HashPassword(password); });
    // Asked again, since the name or the address may have changed meanwhile.
    User user = addressee();

    user.temporaryPasswordHash = hash;
    user.temporaryPasswordExpiry = call.Db().now + TEMPORARY_PASSWORD_LIFE;
    call.Db().UpdateUser(user);
    call.Commit();
    call.services.mailer.Send(
        {.to = user.email,
         .subject = "Your temporary Interlock password",
         .body = "Hello " + user.username + ",\n\nTemporary password: " + password +
                 "\n\nIt works for one hour. Log in with it, then choose a new password in the settings.\n"
                 "If you did not ask for it, there is nothing to do: your own password still works.\n"});
    return {};
}

}  // namespace server
