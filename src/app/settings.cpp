/*
 * Holds the settings of the run in one shared object, filled from the build's values on first use
 * and overlaid by ReadFile. Both steps walk the same table, so a new text setting needs a field
 * and a row there.
 */
#include "app/settings.h"

#include <QSettings>

#include "build_settings.h"

namespace {

// Ties each key in the file to its field and its built-in value. `windowed` has no row, so
// ReadFile leaves it alone.
const struct {
    const char* key;
    QString Settings::* field;
    const char* builtIn;
} KEYS[] = {
    {"serviceUrl", &Settings::serviceUrl, INTERLOCK_SERVICE_URL},
    {"voiceIssuer", &Settings::voiceIssuer, INTERLOCK_VOICE_ISSUER},
    {"voiceDomain", &Settings::voiceDomain, INTERLOCK_VOICE_DOMAIN},
    {"voiceServerUrl", &Settings::voiceServerUrl, INTERLOCK_VOICE_SERVER_URL},
    {"voiceTokenKey", &Settings::voiceTokenKey, INTERLOCK_VOICE_TOKEN_KEY},
    {"supportAddress", &Settings::supportAddress, INTERLOCK_SUPPORT_ADDRESS},
    {"storeAddress", &Settings::storeAddress, INTERLOCK_STORE_ADDRESS},
    {"stationList", &Settings::stationList, INTERLOCK_STATION_LIST},
};

}  // namespace

Settings& Settings::Current() {
    static Settings current = [] {
        Settings settings;
        for (const auto& [key, field, builtIn] : KEYS) settings.*field = builtIn;
        return settings;
    }();
    return current;
}

void Settings::ReadFile(const QString& path) {
    const QSettings file(path, QSettings::IniFormat);
    // The field's present value is the fallback, so a key absent from the file changes nothing,
    // while one present but empty clears the field.
    for (const auto& [key, field, builtIn] : KEYS) this->*field = file.value(key, this->*field).toString();
}
