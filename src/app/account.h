#pragma once

#include <QString>
#include <array>

// The user's account, and what the service told of itself with it. Times are the service's.
struct Account {
    int userID = 0;
    QString username;
    QString email;
    bool custom_username = false;
    bool created_password = false;
    bool admin = false;
    bool workshop_host = false;
    bool tutorial_completed = false;
    bool terms_accepted = false;
    double creation_time = 0;

    // The options of the user's last new puzzle.
    bool pref_rotate_pieces = false;
    bool pref_allow_auto_sort = false;
    bool pref_show_box = false;

    double next_open_puzzle_allowed_time = 0;
    int create_open_puzzle_period = 0;

    int num_puzzles_played = 0;
    int num_puzzles_completed = 0;
    int num_puzzles_completed_monthly = 0;
    int num_pieces_connected = 0;
    int num_pieces_connected_monthly = 0;

    // The service counts what its users play as it goes; these keep the account's copy in step with it between two
    // readings of the account.
    void CountConnections(int count) {
        num_pieces_connected += count;
        num_pieces_connected_monthly += count;
    }
    void CountCompletion(bool thisMonth) {
        ++num_puzzles_completed;
        if (thisMonth) ++num_puzzles_completed_monthly;
    }
    auto RankedCounters() const {
        return std::array{num_pieces_connected_monthly, num_pieces_connected, num_puzzles_completed_monthly,
                          num_puzzles_completed};
    }

    QString contact_url;
    QString userVoiceID;
    double prevConnectTime = 0;
};
