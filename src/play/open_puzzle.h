#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "wire/json.h"

class Piece;
struct PuzzleInstanceInfo;

// The puzzle that is open or being joined.
struct OpenPuzzle {
    static constexpr int NO_INSTANCE = -1;

    bool IsJoiningPuzzle() const { return puzzleJoinToken != 0; }

    std::shared_ptr<PuzzleInstanceInfo> puzzleInstance;

    // The join. Times are real ones, and a join of a workshop shares the first two.
    double attemptToJoinStartTime = 0;  // Also the token of the attempt that runs; 0 while none does.
    double membersReceivedTime = 0;
    double saveStateCompleteReceivedTime = 0;
    double puzzleJoinToken = 0;                       // As attemptToJoinStartTime, but of puzzles alone.
    int attemptToJoinPuzzleInstanceID = NO_INSTANCE;  // Kept while that puzzle is open.
    bool joinGameSent = false;                        // Over the present link.

    // What other members have sent.
    std::map<int, std::vector<Piece*>> userSelectionLists;
    std::map<int, double> userSelectionBatchIDs;
    std::vector<Json> queued_events;  // They wait for the board that is being built.

    // The player's presence, in real time.
    double puzzleStartTime = 0;
    double puzzleActiveTime = 0;
    double inactivityRequestTime = 0;
    double paused_time = 0;
    int numPuzzlesPlayed = 0;  // In this run of the app, and for more than a glance.

    // The timer and the saves, in game time.
    bool timer_running = false;
    bool showPuzzleTimer = false;
    double timer_start_time = 0;
    double elapsed_time = 0;
    int puzzleStartNumMoves = 0;
    double prevLocalSaveTime = 0;
    int prevLocalSaveNumMoves = 0;
    double nextRemoteSaveTime = 0;
    int prevRemoteSaveNumMoves = 0;
    std::map<int, int> remoteSavesBegun;  // By instance, so that a save waiting to be posted again knows it is old.
    int remoteSavesUnderway = 0;          // The service counts what they carry only once they are answered.

    TaskHandle finishedTask;
    TaskHandle cleanUpTask;
    TaskHandle boxSetupTask;
};
