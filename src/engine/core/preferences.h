// The user's choices, by key. They live in memory, and reach the disk with Save.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Preferences {
public:
    // A key whose loss would cost the user more than a setting, and what a sound value of it looks like.
    struct KeptKey {
        QString key;
        bool (*isValid)(const QString& value);
    };

    // A missing or damaged file gives no preferences, so every reader gets its default, and the log says what was
    // wrong. The kept keys are also written to a second file beside the first, the copy, replaced on its own and
    // before the first. Where the first has lost a kept key, holds an unsound value or one other than the copy's,
    // the copy's sound value is taken; an unsound value that the copy cannot mend is dropped, and none ever takes the
    // place of a sound one in the copy. The log names the keys, never their values.
    static void Load(const QString& path, const std::vector<KeptKey>& keptKeys = {});
    // A change of a kept key reaches the first file only once the copy holds it.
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
