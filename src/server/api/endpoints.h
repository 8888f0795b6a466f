// The endpoints, by the file that defines them. Each returns the keys of its reply, or throws a Refusal.
#pragma once

#include "server/api/call.h"
#include "wire/json_writer.h"

namespace server {

// Seconds between two open puzzles of one host.
inline constexpr Time CREATE_OPEN_PUZZLE_PERIOD = 600;
inline constexpr size_t JOIN_CODE_LENGTH = 8;
// UploadCustomPuzzle passes 1 and this as the bounds of a title, so a title has a least length as
// well as a greatest.
inline constexpr size_t MAX_TITLE_LENGTH = 200;

// bootstrap.cpp
JsonObject Connect(Call& call);

// profile.cpp
JsonObject ChangeUsername(Call& call);
JsonObject ChangeEmail(Call& call);
JsonObject TutorialCompleted(Call& call);
JsonObject TermsAccepted(Call& call);
JsonObject AddFriend(Call& call);
JsonObject RemoveFriend(Call& call);

// passwords.cpp
JsonObject CreatePassword(Call& call);
JsonObject LogIn(Call& call);
JsonObject ChangePassword(Call& call);
JsonObject ResetPassword(Call& call);

// custom_puzzles.cpp
JsonObject UploadCustomPuzzle(Call& call);
// The record goes first and is committed before the picture file is deleted, so a failed commit
// leaves the puzzle with its picture. Uploading runs the other way round, picture before record.
JsonObject DeleteCustomPuzzle(Call& call);

// instances.cpp
JsonObject StartPuzzle(Call& call);
JsonObject GetPuzzleInstance(Call& call);
JsonObject GetOpenPuzzles(Call& call);
JsonObject RemoveInstance(Call& call);
JsonObject JoinByCode(Call& call);
JsonObject JoinByInvitation(Call& call);
JsonObject JoinOpenPuzzle(Call& call);
JsonObject JoinByWorkshop(Call& call);

// invitations.cpp
JsonObject InviteByUsername(Call& call);
JsonObject InviteByID(Call& call);
JsonObject InviteByEmail(Call& call);
JsonObject CancelInvitation(Call& call);
JsonObject RemovePlayer(Call& call);

// saves.cpp
JsonObject SaveState(Call& call);
JsonObject LoadState(Call& call);

// workshops.cpp
JsonObject StartWorkshop(Call& call);
JsonObject EnterWorkshop(Call& call);
JsonObject JoinWorkshopByCode(Call& call);
JsonObject ModifyWorkshop(Call& call);
JsonObject UploadWorkshopImage(Call& call);

// feedback.cpp
JsonObject RecordFeedback(Call& call);
// The transaction is committed before the message is written to its file, so a failed write does
// not undo it.
JsonObject PuzzleComplete(Call& call);

// ranks.cpp
JsonObject OwnCounters(Transaction& db, int userID);
// Takes a transaction and no Call because /ranks.json is also answered from it, where no user is
// known.
JsonObject Ranks(Transaction& db);

// The records that a request's field names.
inline Instance NamedInstance(Call& call, std::string_view field = "puzzle_instance_id") {
    return Found(call.Db().FindInstance(call.Int(field)), "instance_not_found");
}
inline Workshop NamedWorkshop(Call& call) {
    return Found(call.Db().FindWorkshop(call.Int("workshop_id")), "workshop_not_found");
}
inline User NamedUser(Call& call, std::string_view field = "target_user_id") {
    return Found(call.Db().FindUser(call.Int(field)), "user_not_found");
}
inline User UserWithUsername(Call& call) {
    return Found(call.Db().FindUserByName(std::string(call.Bytes("username"))), "username_not_found");
}
// Looks only at whether the puzzle exists; whose it is remains for the caller to check, as
// DeleteCustomPuzzle does with custom_creator_id.
inline Puzzle ExistingPuzzle(Call& call, int puzzleID) {
    Puzzle puzzle = Found(call.Db().FindPuzzle(puzzleID), "puzzle_not_found");
    // A record can still be found after its puzzle was removed. It gets the same code as an id
    // that never existed, so a client that deletes puzzle 1000005 twice reads puzzle_not_found the
    // second time.
    Require(!puzzle.removed, "puzzle_not_found");
    return puzzle;
}

}  // namespace server
