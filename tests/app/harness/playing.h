// Getting onto a board and playing on it. These work in another app's steps too:
//
//     const QString code = StartFromLibrary(app);
//     guest.Do([](AppHarness& app, QString code) { JoinByCode(app, code); }, code);
#pragma once

#include "app/harness/app_harness.h"
#include "play/vdk_jigsaw.h"
#include "support/simulated_player.h"

struct StartChoices {
    int piecesOption = 0;  // In the start page's list: about 12, 20, 40, 56, 80 and 100 pieces come first.
    bool rotate = false;
    bool showBox = false;
    bool open = false;
};

// From wherever the app is outside a puzzle, through the library's first picture to the board. Gives the join code.
QString StartFromLibrary(AppHarness& app, StartChoices choices = {});
// Each of these returns once the board shows.
void JoinByCode(AppHarness& app, const QString& code);
void ContinueFromMyPuzzles(AppHarness& app);

void LeavePuzzle(AppHarness& app);
// Once online, who the app is to the service and which puzzles it has: "7: 3,5".
QString UserAndPuzzles(AppHarness& app);
void WaitForMembers(AppHarness& app, int count);
void WaitUntilBoardRests(AppHarness& app);

inline VDKJigsaw& Board() { return *Main::instance->jigsaw; }
SimulatedPlayer PlayerOf(AppHarness& app);
// Drags pieces to their places until that many more lie there.
void PlacePieces(AppHarness& app, int count);
// Presses and holds on the table above the mat, which opens the sort panel there.
void HoldOnBareTable(AppHarness& app);
// Holds D, which pans the board, for that long, and gives how far the camera went.
float PanWithKeyFor(AppHarness& app, double seconds);
