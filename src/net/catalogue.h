#pragma once

#include <QDateTime>
#include <map>
#include <set>

#include "net/records.h"

// What the app knows of the service's puzzles, instances, workshops, user names and clock.
struct Catalogue {
    struct Tag {
        int id;
        QString name;
    };

    PuzzlePtr GetPuzzleInfo(int puzzleID) const;
    // Among the user's own instances; invitations are not searched.
    InstancePtr GetInstanceInfo(int instanceID) const;
    // A known puzzle is updated in place, and stays in the list that it is in.
    PuzzlePtr RecordPuzzleInfo(const PuzzleInfo& puzzle);
    bool IsInstanceRemoved(int instanceID) const { return removed_instances.contains(instanceID); }

    QString GetUsername(int userID) const;
    void ReadIntoUsernameMap(const Json& users);

    // Paths under the service's address.
    QString ImagePath(int puzzleID) const;
    QString ThumbnailPath(int puzzleID) const;

    static int GetCurrentUnixTime();
    int GetCurrentServerTime() const;
    // In the device's time zone. Take serverTimeDelta from a time of the service's first.
    static QDateTime UnixTimeToDateTime(qint64 seconds);

    // The steps of the bootstrap.
    void ClearRecords();
    void ReadServiceFacts(const Json& reply);
    void ReadLibrary(const Json& puzzles);
    void ReadUserRecords(const Json& reply);

    std::vector<PuzzlePtr> public_puzzle_info_list;
    std::vector<PuzzlePtr> custom_puzzle_info_list;
    std::map<int, PuzzlePtr> puzzle_info_table;
    std::vector<Tag> all_tags;  // In the service's order.
    QStringList all_artists;    // Sorted.

    std::vector<InstancePtr> puzzle_instance_list;
    std::vector<InstancePtr> puzzle_invitation_list;
    std::set<int> removed_instances;  // They stay in puzzle_instance_list, but are not shown.
    std::vector<WorkshopRecord> workshop_record_list;

    std::map<int, QString> usernameMap;

    QString puzzle_images_dir;
    QString puzzle_thumbnails_dir;
    QString puzzle_state_dir = "states";
    int serverTimeDelta = 0;  // The service's clock minus the device's, in seconds.
};
