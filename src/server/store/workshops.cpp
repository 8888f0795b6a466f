// Workshops with their members, lobby images and breakout rooms.
#include "server/store/store.h"

namespace server {

// The host goes into its own column and is also added as the first member, so WorkshopsOf finds
// the workshop for the host too.
int Transaction::CreateWorkshop(const std::string& title, int host, const std::string& code) {
    db.Run("INSERT INTO workshops (title, host, join_code, creation_time) VALUES (?, ?, ?, ?)", title, host, code, now);
    const int id = db.LastInsertedID();
    AddWorkshopMember(id, host);
    return id;
}

// Builds the record from the workshop's row and four more queries on its lists. Those run only
// once the row is found, so an unknown id costs one query and gives nullopt.
std::optional<Workshop> Transaction::FindWorkshop(int id) {
    auto row = db.Query(
        "SELECT id, title, host, join_code, cur_image_url, rooms_open, creation_time FROM workshops WHERE id = ?", id);
    Workshop workshop;
    if (!row.Next(workshop.id, workshop.title, workshop.host, workshop.join_code, workshop.cur_image_url,
                  workshop.rooms_open, workshop.creation_time)) {
        return std::nullopt;
    }
    workshop.image_urls =
        db.Column<std::string>("SELECT url FROM workshop_images WHERE workshop = ? ORDER BY position", id);
    // Row order is the order of joining, which puts the host first.
    workshop.members = db.Column<int>("SELECT user FROM workshop_members WHERE workshop = ? ORDER BY rowid", id);
    workshop.puzzles = db.Column<int>("SELECT instance FROM workshop_rooms WHERE workshop = ? ORDER BY position", id);
    auto assignments = db.Query("SELECT user, room FROM workshop_members WHERE workshop = ? AND room NOT NULL", id);
    // Next fills user and room until the rows run out. Members whose room is NULL are filtered out
    // by the query, so they have no entry in the map.
    for (int user = 0, room = 0; assignments.Next(user, room);) workshop.room_assignments[user] = room;
    return workshop;
}

std::optional<Workshop> Transaction::FindWorkshopByCode(const std::string& code) {
    // Like FindUserByName, this lets NO_ID stand for a code that matches nothing.
    return FindWorkshop(db.Value<int>("SELECT id FROM workshops WHERE join_code = ?", code).value_or(NO_ID));
}

std::vector<Workshop> Transaction::WorkshopsOf(int userID) {
    std::vector<Workshop> workshops;
    for (const int id : db.Column<int>("SELECT workshop FROM workshop_members WHERE user = ? ORDER BY 1", userID)) {
        // A membership row must have its workshop: value() throws if FindWorkshop comes back
        // empty.
        workshops.push_back(FindWorkshop(id).value());
    }
    return workshops;
}

// Saves only these three fields. Changes to the record's members, images, rooms or assignments are
// not stored from here; they have methods of their own.
void Transaction::UpdateLobby(const Workshop& workshop) {
    db.Run("UPDATE workshops SET title = ?, cur_image_url = ?, rooms_open = ? WHERE id = ?", workshop.title,
           workshop.cur_image_url, workshop.rooms_open, workshop.id);
}

void Transaction::AddWorkshopMember(int workshopID, int userID) {
    // A member who joins again keeps the existing row and with it the assigned room, which
    // replacing the row would clear.
    db.Run("INSERT OR IGNORE INTO workshop_members (workshop, user) VALUES (?, ?)", workshopID, userID);
}

void Transaction::AddWorkshopImage(int workshopID, const std::string& url) {
    db.Run("INSERT OR IGNORE INTO workshop_images (workshop, url) VALUES (?, ?)", workshopID, url);
}

// Counts over all workshops of the host together, not for one lobby. A count query yields a row
// even when it counts nothing, so value() has something to return.
int Transaction::CountLobbyImagesOfHost(int host) {
    return db
        .Value<int>("SELECT count(*) FROM workshop_images WHERE workshop IN (SELECT id FROM workshops WHERE host = ?)",
                    host)
        .value();
}

void Transaction::RemoveWorkshopImage(int workshopID, const std::string& url) {
    db.Run("DELETE FROM workshop_images WHERE workshop = ? AND url = ?", workshopID, url);
}

void Transaction::AddRoom(int workshopID, int instanceID) {
    db.Run("INSERT OR IGNORE INTO workshop_rooms (workshop, instance) VALUES (?, ?)", workshopID, instanceID);
}

void Transaction::AssignRoom(int workshopID, int userID, int instanceID) {
    // nullif turns NO_ID into NULL, the mark for no room that FindWorkshop filters on; instance 12
    // is stored as 12. Someone who is not a member has no row to update, and whether the instance
    // is a room here is not checked.
    db.Run("UPDATE workshop_members SET room = nullif(?, ?) WHERE workshop = ? AND user = ?", instanceID, NO_ID,
           workshopID, userID);
}

}  // namespace server
