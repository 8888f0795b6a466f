#include "engine/core/preferences.h"

#include <QLocale>
#include <cmath>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "wire/json.h"
#include "wire/json_writer.h"
#include "wire/numbers.h"

namespace {

QString filePath;
std::map<QString, QString> values;
bool changed = false;

}  // namespace

void Preferences::Load(const QString& path) {
    filePath = path;
    values.clear();
    changed = false;
    for (const auto& [key, value] : Json::Parse(ReadFile(path).bytes).Members()) values[key] = value.Text();
}

void Preferences::Save() {
    if (!changed || filePath.isEmpty()) return;
    JsonObject object;
    for (const auto& [key, value] : values) object.Add(key.toStdString(), value);
    const FileResult written = WriteFile(filePath, object.Text());
    if (!written) LogError("Could not save the preferences: ", written.error);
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
