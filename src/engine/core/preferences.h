// The user's choices, by key. They live in memory, and reach the disk with Save.
#pragma once

#include <QString>
#include <QStringList>

class Preferences {
public:
    // A missing or damaged file gives no preferences, so every reader gets its default, and the log says what was
    // wrong. The kept keys, whose loss would cost the user more than a setting, are also written to a second file
    // beside the first, replaced on its own, and taken from there when the first has lost them.
    static void Load(const QString& path, const QStringList& keptKeys = {});
    static void Save();

    static bool HasKey(const QString& key);
    static void DeleteKey(const QString& key);

    static QString GetString(const QString& key, const QString& fallback = {});
    static int GetInt(const QString& key, int fallback = 0);
    static double GetDouble(const QString& key, double fallback = 0);

    static void SetString(const QString& key, const QString& value);
    static void SetInt(const QString& key, int value);
    static void SetDouble(const QString& key, double value);

    // Where the kept keys are written beside the file at this path.
    static QString KeptPath(const QString& path);
};
