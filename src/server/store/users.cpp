// Users, the devices and account ids that stand for them, and their friends.
#include "server/store/store.h"
#include "server/text.h"

namespace server {

// Stores the name twice, as typed and as its NameKey. FindUserByName looks only at the key, so
// every write of a username has to write both columns.
int Transaction::CreateUser(const std::string& username, const std::string& device) {
    db.Run("INSERT INTO users (username, username_key, creation_time) VALUES (?, ?, ?)", username, NameKey(username),
           now);
    // Read before the devices insert below, which may replace the last inserted id.
    const int id = db.LastInsertedID();
    // ?2 is used twice, so the device starts with the new user as both its owner and its session.
    db.Run("INSERT INTO devices VALUES (?1, ?2, ?2)", device, id);
    return id;
}

// The selected columns and the arguments of Next pair up by position, so a column added to one
// must go in the same place in the other. An id without a row gives nullopt.
std::optional<User> Transaction::FindUser(int id) {
    auto row = db.Query(
        "SELECT id, username, email, password_hash, temporary_password_hash, temporary_password_expiry, admin,"
        " custom_username, tutorial_completed, terms_accepted, rotate_pieces, allow_auto_sort, show_box,"
        " next_open_puzzle_allowed_time, creation_time FROM users WHERE id = ?",
        id);
    User user;
    if (!row.Next(user.id, user.username, user.email, user.passwordHash, user.temporaryPasswordHash,
                  user.temporaryPasswordExpiry, user.admin, user.custom_username, user.tutorial_completed,
                  user.terms_accepted, user.preferences.rotate_pieces, user.preferences.allow_auto_sort,
                  user.preferences.show_box, user.next_open_puzzle_allowed_time, user.creation_time)) {
        return std::nullopt;
    }
    return user;
}

std::optional<User> Transaction::FindUserByName(const std::string& username) {
    // An unknown name turns into NO_ID, which relies on no row having that id, so FindUser then
    // returns nullopt.
    return FindUser(db.Value<int>("SELECT id FROM users WHERE username_key = ?", NameKey(username)).value_or(NO_ID));
}

// Overwrites every column it names, so pass a record that came from FindUser with the changes made
// to it, not a partly filled one. The key is computed anew from the name, which keeps a renamed
// user findable. The creation time is left alone.
void Transaction::UpdateUser(const User& user) {
    db.Run(
        "UPDATE users SET username = ?, username_key = ?, email = ?, password_hash = ?, temporary_password_hash = ?,"
        " temporary_password_expiry = ?, admin = ?, custom_username = ?, tutorial_completed = ?, terms_accepted = ?,"
        " rotate_pieces = ?, allow_auto_sort = ?, show_box = ?, next_open_puzzle_allowed_time = ? WHERE id = ?",
        user.username, NameKey(user.username), user.email, user.passwordHash, user.temporaryPasswordHash,
        user.temporaryPasswordExpiry, user.admin, user.custom_username, user.tutorial_completed, user.terms_accepted,
        user.preferences.rotate_pieces, user.preferences.allow_auto_sort, user.preferences.show_box,
        user.next_open_puzzle_allowed_time, user.id);
}

// With several admins the lowest id that has an address wins. A NULL email fails the comparison as
// an empty one does, and no match gives an empty string.
std::string Transaction::AdminEmail() {
    return db.Value<std::string>("SELECT email FROM users WHERE admin AND email <> '' ORDER BY id").value_or("");
}

std::optional<int> Transaction::DeviceOwner(const std::string& device) {
    return db.Value<int>("SELECT owner FROM devices WHERE hash = ?", device);
}

std::optional<int> Transaction::DeviceSession(const std::string& device) {
    return db.Value<int>("SELECT session FROM devices WHERE hash = ?", device);
}

void Transaction::SetDeviceSession(const std::string& device, int userID) {
    // The last condition skips the write when the session is already this user's. An unknown
    // device changes nothing.
    db.Run("UPDATE devices SET session = ?1 WHERE hash = ?2 AND session <> ?1", userID, device);
}

std::optional<int> Transaction::AccountOwner(const std::string& account) {
    return db.Value<int>("SELECT user FROM accounts WHERE hash = ?", account);
}

void Transaction::AddAccount(const std::string& account, int userID) {
    db.Run("INSERT INTO accounts VALUES (?, ?)", account, userID);
}

// Deletes the user's account hashes except the kept one, then hands devices that others own back
// to their owners. For user 7, a device with owner 9 and session 7 returns to session 9 and its
// hash is in the result, while a device that 7 owns stays as it is.
std::vector<std::string> Transaction::RevokeAccounts(int userID, const std::string& keptAccount,
                                                     const std::string& keptDevice) {
    db.Run("DELETE FROM accounts WHERE user = ? AND hash <> ?", userID, keptAccount);
    return db.Column<std::string>(
        "UPDATE devices SET session = owner WHERE session = ?1 AND owner <> ?1 AND hash <> ?2 RETURNING hash", userID,
        keptDevice);
}

std::vector<int> Transaction::Friends(int userID) {
    return db.Column<int>("SELECT friend FROM friends WHERE user = ? ORDER BY friend", userID);
}

void Transaction::AddFriend(int userID, int friendID) {
    // Friendship is stored in one direction: this makes friendID a friend of userID, not the
    // reverse. Nobody becomes their own friend, and a pair that is already there is passed over.
    if (userID != friendID) db.Run("INSERT OR IGNORE INTO friends VALUES (?, ?)", userID, friendID);
}

bool Transaction::RemoveFriend(int userID, int friendID) {
    // Deletes this direction only; a row with the two ids swapped remains.
    return db.Run("DELETE FROM friends WHERE user = ? AND friend = ?", userID, friendID);
}

}  // namespace server
