/*
 * Keeps the preferences in a map in memory, backed by a main file and a smaller copy that holds
 * the kept keys. Load must come first: it reads both files, settles their differences in the map
 * and brings the copy up to date. Setters and DeleteKey touch the map and raise a flag, which Save
 * checks before it writes the main file. Both Load and Save bring the copy up to date through
 * SaveKept.
 */
#include "engine/core/preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "wire/json.h"
#include "wire/json_writer.h"
#include "wire/numbers.h"

namespace {

using Values = std::map<QString, QString>;

// Empty until Load, and Save does nothing while it is.
QString filePath;
std::vector<Preferences::KeptKey> keptKeys;
Values values;
std::optional<Values> keptOnDisk;  // As the second file holds them; none when that is not known.
// The map differs from the main file, or that file needs writing anew. It says nothing of the
// copy, which SaveKept compares by content.
bool changed = false;

struct Reading {
    Values values;
    QStringList notText;  // Keys whose values are not text, which a kept key is never taken from.
    QString damage;       // Empty when the file was read whole, or is not there.
};

Reading Read(const QString& path) {
    // A file that is not there is no damage: it reads as empty, as on a first start.
    if (!QFile::exists(path)) return {};
    const FileResult file = ReadFile(path);
    if (!file) return {.damage = "cannot be read (" + file.error + ")"};
    const Json json = Json::Parse(file.bytes);
    if (!json.IsObject()) return {.damage = file.bytes.isEmpty() ? "is empty" : "does not hold preferences"};
    Reading reading;
    for (const auto& [key, value] : json.Members()) {
        // A value that is not text is still taken into the map, for ordinary settings; the note
        // below keeps it from counting as a sound kept value.
        reading.values[key] = value.Text();
        if (!value.IsString()) reading.notText.append(key);
    }
    return reading;
}

FileResult Write(const QString& path, const Values& written) {
    JsonObject object;
    for (const auto& [key, value] : written) object.Add(key.toStdString(), value);
    return WriteFile(path, object.Text());
}

// What the copy is to hold. An unsound value never takes the place of a sound one there.
Values Kept() {
    Values kept;
    // Memory comes first, then what the copy already holds. A kept key that is missing or unsound
    // in memory therefore keeps its last sound value in the copy, and one with no sound value in
    // either is left out.
    for (const auto& [key, isValid] : keptKeys) {
        if (const auto found = values.find(key); found != values.end() && isValid(found->second)) {
            kept.insert(*found);
        } else if (const auto held = keptOnDisk ? keptOnDisk->find(key) : Values::const_iterator();
                   keptOnDisk && held != keptOnDisk->end() && isValid(held->second)) {
            kept.insert(*held);
        }
    }
    return kept;
}

// False if the copy does not hold what it should.
bool SaveKept() {
    const Values kept = Kept();
    // An unknown state of the copy equals nothing, so a damaged copy is written again even when
    // there is nothing to keep. A copy known to be right costs no write.
    if (kept == keptOnDisk) return true;
    const FileResult written = Write(Preferences::KeptPath(filePath), kept);
    if (!written) {
        LogError("Could not save the copy of the preferences that matter most: ", written.error);
        return false;
    }
    // Set only after the write succeeded, so a failed one is tried again at the next save.
    keptOnDisk = kept;
    return true;
}

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// The value as text, if the reading holds it so.
std::optional<QString> TextOf(const Reading& reading, const QString& key) {
    const auto found = reading.values.find(key);
    // A value of another type counts as absent here, though the reading still has the key.
    // Reconcile relies on that difference to tell an unsound value from a lost one.
    if (found == reading.values.end() || reading.notText.contains(key)) return std::nullopt;
    return found->second;
}

struct Mending {
    QStringList restored;  // Keys that the first file had lost.
    bool mended = false;   // The first file is to be written afresh.
};

// Believes the copy's sound value of each kept key. What was mended but for the keys restored is logged here.
Mending Reconcile(const QString& path, const Reading& main, const Reading& copy) {
    const QString mainName = FileName(path), copyName = FileName(Preferences::KeptPath(path));
    Mending mending;
    for (const auto& [key, isValid] : keptKeys) {
        // Judged from the two readings, while the changes go into the shared map, which must
        // already hold the main file's values.
        const std::optional<QString> inMain = TextOf(main, key), inCopy = TextOf(copy, key);
        const bool mainIsSound = inMain && isValid(*inMain), copyIsSound = inCopy && isValid(*inCopy);
        const bool mainHasKey = main.values.contains(key);
        if (copy.values.contains(key) && !copyIsSound) {
            LogError("The copy ", copyName, " holds an unsound ", key,
                     mainIsSound ? ", which is written again from " + mainName : QString(", which is dropped"));
        }
        // True when the main file's own value has to go: if it says "7" and the copy "9", both
        // sound, "9" wins and the file is written again. A key that is merely missing does not
        // count here, since Load sees to it through the restored list.
        mending.mended |= (mainHasKey && !mainIsSound) || (mainIsSound && copyIsSound && *inMain != *inCopy);
        if (copyIsSound && !mainHasKey) {
            // Not logged here: Load names all restored keys in a single line.
            values[key] = *inCopy;
            mending.restored.append(key);
        } else if (copyIsSound && (!mainIsSound || *inMain != *inCopy)) {
            values[key] = *inCopy;
            LogError("The preferences file ", mainName, mainIsSound ? " holds another " : " holds an unsound ", key,
                     mainIsSound ? " than its copy" : "", "; the copy's is taken");
        } else if (mainHasKey && !mainIsSound) {
            LogError("The preferences file ", mainName, " holds an unsound ", key,
                     ", and its copy none, so it is dropped");
            values.erase(key);
        }
    }
    return mending;
}

}  // namespace

QString Preferences::KeptPath(const QString& path) {
    // The copy for "/a/prefs.json" is "/a/prefs.kept.json".
    const QFileInfo file(path);
    return file.path() + '/' + file.completeBaseName() + ".kept.json";
}

void Preferences::Load(const QString& path, const std::vector<KeptKey>& keys) {
    filePath = path;
    keptKeys = keys;
    const Reading main = Read(path);
    const Reading copy = keys.empty() ? Reading() : Read(KeptPath(path));
    values = main.values;
    // A copy that is missing is known to hold nothing, whereas a damaged one is unknown, which
    // makes SaveKept write it.
    keptOnDisk = copy.damage.isEmpty() ? std::optional(copy.values) : std::nullopt;
    const auto [restored, mended] = Reconcile(path, main, copy);
    // Written afresh at the next save.
    changed = mended;

    // Asked before anything is written, to tell a missing main file from one that lost some keys.
    const bool exists = QFile::exists(path);
    QString damage = main.damage;
    if (damage.isEmpty() && !restored.isEmpty()) damage = exists ? "had lost " + restored.join(", ") : "is missing";
    if (!damage.isEmpty()) {
        // Ordinary settings have no copy, so they are gone if the main file is damaged or missing.
        // If it lacked just a kept key, they are still there.
        const bool settingsLost = !main.damage.isEmpty() || !exists;
        LogError("The preferences file ", FileName(path), ' ', damage,
                 settingsLost ? ", so the settings are back to their defaults" : "",
                 restored.isEmpty() ? QString() : "; " + restored.join(", ") + " came from its copy");
        changed = true;
    }
    if (!copy.damage.isEmpty())
        LogError("The copy ", FileName(KeptPath(path)), ' ', copy.damage, ", and is written again");
    // The copy is put right at once, while the main file waits for Save. This must follow
    // Reconcile, which decides what the map holds.
    if (!keys.empty()) SaveKept();
}

// The copy goes first: where the two files disagree, the copy is believed.
void Preferences::Save() {
    // If the copy cannot be written, the main file is left as it is. Otherwise it would hold a
    // newer value than the copy, and the next Load would take the older one back.
    if (filePath.isEmpty() || !SaveKept() || !changed) return;
    const FileResult written = Write(filePath, values);
    if (!written) LogError("Could not save the preferences: ", written.error);
    // A failed write leaves the flag up, so the next Save tries again.
    changed = !written;
}

bool Preferences::HasKey(const QString& key) { return values.contains(key); }

void Preferences::DeleteKey(const QString& key) { changed |= values.erase(key) > 0; }

QString Preferences::GetString(const QString& key, const QString& fallback) {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

int Preferences::GetInt(const QString& key, int fallback) {
    return ParseInt(GetString(key).toStdString()).value_or(fallback);
}

double Preferences::GetDouble(const QString& key, double fallback) {
    const auto number = ParseDecimal(GetString(key).toStdString());
    // Infinities and NaN give the fallback too, so callers get a finite number unless their
    // fallback is none.
    return number && std::isfinite(*number) ? *number : fallback;
}

void Preferences::SetString(const QString& key, const QString& value) {
    // HasKey is asked first, because indexing the map would add the key. A new key counts as a
    // change even when its value is empty.
    changed |= !HasKey(key) || values[key] != value;
    values[key] = value;
}

void Preferences::SetInt(const QString& key, int value) { SetString(key, QString::number(value)); }

void Preferences::SetDouble(const QString& key, double value) {
    // The shortest text that reads back as the same number: 0.1 is kept as "0.1".
    SetString(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}
