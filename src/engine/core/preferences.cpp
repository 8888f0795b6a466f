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

QString filePath;
QStringList keptKeys;
Values values;
std::optional<Values> keptOnDisk;  // As the second file holds them; none when that is not known.
bool changed = false;

struct Reading {
    Values values;
    QStringList notText;  // Keys whose values are not text, which a kept key is never taken from.
    QString damage;       // Empty when the file was read whole, or is not there.
};

Reading Read(const QString& path) {
    if (!QFile::exists(path)) return {};
    const FileResult file = ReadFile(path);
    if (!file) return {.damage = "cannot be read (" + file.error + ")"};
    const Json json = Json::Parse(file.bytes);
    if (!json.IsObject()) return {.damage = file.bytes.isEmpty() ? "is empty" : "does not hold preferences"};
    Reading reading;
    for (const auto& [key, value] : json.Members()) {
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

Values Kept() {
    Values kept;
    for (const QString& key : keptKeys) {
        if (const auto found = values.find(key); found != values.end()) kept.insert(*found);
    }
    return kept;
}

void SaveKept() {
    const Values kept = Kept();
    if (kept == keptOnDisk) return;
    const FileResult written = Write(Preferences::KeptPath(filePath), kept);
    if (!written) return LogError("Could not save the copy of the preferences that matter most: ", written.error);
    keptOnDisk = kept;
}

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

QString Preferences::KeptPath(const QString& path) {
    const QFileInfo file(path);
    return file.path() + '/' + file.completeBaseName() + ".kept.json";
}

void Preferences::Load(const QString& path, const QStringList& keys) {
    filePath = path;
    keptKeys = keys;
    const Reading main = Read(path);
    const Reading copy = keys.isEmpty() ? Reading() : Read(KeptPath(path));
    values = main.values;
    keptOnDisk = copy.damage.isEmpty() ? std::optional(copy.values) : std::nullopt;
    changed = false;

    QStringList restored;
    for (const QString& key : keys) {
        if (main.notText.contains(key)) values.erase(key);
        const auto kept = copy.values.find(key);
        if (values.contains(key) || kept == copy.values.end() || copy.notText.contains(key)) continue;
        values[key] = kept->second;
        restored.append(key);
    }
    const bool exists = QFile::exists(path);
    QString damage = main.damage;
    if (damage.isEmpty() && !restored.isEmpty()) damage = exists ? "had lost " + restored.join(", ") : "is missing";
    if (!damage.isEmpty()) {
        const bool settingsLost = !main.damage.isEmpty() || !exists;
        LogError("The preferences file ", FileName(path), ' ', damage,
                 settingsLost ? ", so the settings are back to their defaults" : "",
                 restored.isEmpty() ? QString() : "; " + restored.join(", ") + " came from its copy");
        // Written afresh at the next save.
        changed = true;
    }
    if (!copy.damage.isEmpty())
        LogError("The copy ", FileName(KeptPath(path)), ' ', copy.damage, ", and is written again");
    if (!keys.isEmpty()) SaveKept();
}

void Preferences::Save() {
    if (!changed || filePath.isEmpty()) return;
    const FileResult written = Write(filePath, values);
    if (!written) LogError("Could not save the preferences: ", written.error);
    changed = !written;
    SaveKept();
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
    return number && std::isfinite(*number) ? *number : fallback;
}

void Preferences::SetString(const QString& key, const QString& value) {
    changed |= !HasKey(key) || values[key] != value;
    values[key] = value;
}

void Preferences::SetInt(const QString& key, int value) { SetString(key, QString::number(value)); }

void Preferences::SetDouble(const QString& key, double value) {
    SetString(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}
