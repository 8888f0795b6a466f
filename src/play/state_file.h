// The board of each instance as this device last saved it.
#pragma once

#include <QString>

struct StateFile {
    static constexpr int NO_TIMESTAMP = -1;

    // A file that is missing or cannot be read gives no state and no time.
    static StateFile Read(const QString& path);
    void Write(const QString& path) const;

    int server_timestamp = NO_TIMESTAMP;
    QString state;
};
