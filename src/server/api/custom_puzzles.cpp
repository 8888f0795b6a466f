// Puzzles that users make from their own pictures.
#include "server/api/endpoints.h"
#include "server/api/replies.h"
#include "server/secrets.h"

namespace server {
namespace {

// Far above the library's ids, which count up from 1.
constexpr int FIRST_CUSTOM_ID = 1'000'000;

// Picture files are fetched without identifiers, so a private picture's id must not be guessable.
int UnusedCustomID(Transaction& db) {
    while (true) {
        const int id = RandomInRange(FIRST_CUSTOM_ID, std::numeric_limits<int>::max());
        if (!db.FindPuzzle(id)) return id;
    }
}

}  // namespace

JsonObject UploadCustomPuzzle(Call& call) {
    const std::string title = call.Text("title", 1, MAX_TITLE_LENGTH);
    const Picture picture = call.UploadedPicture();
    const Puzzle puzzle{.id = UnusedCustomID(call.Db()),
                        .title = title,
                        .creation_time = call.Db().now,
                        .width = picture.width,
                        .height = picture.height,
                        .custom_creator_id = call.user.id};
    try {
        SavePuzzlePicture(call.services.dataDirectory, puzzle.id, picture);
        call.Db().AddPuzzle(puzzle);
        call.Commit();
    } catch (...) {
        // Else a picture that no puzzle names, as when the disk is full, would stay there for ever.
        DeletePuzzlePicture(call.services.dataDirectory, puzzle.id);
        throw;
    }
    return {{"puzzle", ToJson(puzzle)}};
}

JsonObject DeleteCustomPuzzle(Call& call) {
    const Puzzle puzzle = ExistingPuzzle(call, call.Int("puzzle_id"));
    Require(puzzle.custom_creator_id == call.user.id, NOT_ALLOWED);
    call.Db().RemovePuzzle(puzzle.id);
    call.Commit();
    DeletePuzzlePicture(call.services.dataDirectory, puzzle.id);
    return {};
}

}  // namespace server
