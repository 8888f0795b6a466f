/*
 * Keeps one puzzle's state and its server time as a small JSON object on disk, which Write builds
 * by hand and Read parses back.
 */
#include "play/state_file.h"

#include <QFile>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "wire/json.h"
#include "wire/json_writer.h"

StateFile StateFile::Read(const QString& path) {
    if (!QFile::exists(path)) return {};
    const FileResult file = ReadFile(path);
    const Json json = Json::Parse(file.bytes);
    // A failed read or bad JSON is logged here, then the test for "state" below returns the empty
    // result.
    if (!json.Exists()) LogError("File Read Error\n", file ? "The file is not JSON." : file.error);
    if (!json["state"].Exists()) return {};
    Log("Read state from file ", path);
    return {json["server_timestamp"].Int(), json["state"].Text()};
}

void StateFile::Write(const QString& path) const {
    // The timestamp goes out in quotes, so Read depends on Int() taking a number from text.
    const std::string text = R"({"server_timestamp": ")" + std::to_string(server_timestamp) + R"(", "state": ")" +
                             EscapeJson(state.toStdString()) + R"("})";
    Log("state_wrapper_json: ", text);
    if (const FileResult file = WriteFile(path, QByteArrayView(text)); !file)
        LogError("File Write Error\n", file.error);
}
