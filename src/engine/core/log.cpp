/*
 * Passes each log line, masked, to the handler in place, which at first is the one that writes the
 * file. One lock covers the handler, the list of secrets and the opening of the file, so a line is
 * masked and written as one step.
 */
#include "engine/core/log.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Anything shorter could not be told from ordinary text.
constexpr int MIN_SECRET_LENGTH = 6;

class DeviceLog : public LogHandler {
public:
    void LogFormat(LogType type, const QString& text) override {
        if (file.isOpen()) {
            file.write(text.toUtf8() + '\n');
            // Flushed line by line, so that the last lines before a crash are not lost in the
            // buffer.
            file.flush();
        } else if (type == LogType::Error) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        }
    }

    void LogException(const QString& error) override { LogFormat(LogType::Error, "Exception: " + error); }

    QFile file;
};

// Recursive, because WriteLog and LogException hold it while MaskSecrets takes it again.
std::recursive_mutex logMutex;
DeviceLog deviceLog;
LogHandler* logHandler = &deviceLog;
QStringList secrets;

}  // namespace

LogHandler* SetLogHandler(LogHandler* handler) {
    const std::lock_guard lock(logMutex);
    return std::exchange(logHandler, handler);
}

bool OpenLogFile(const QString& path) {
    const std::lock_guard lock(logMutex);
    deviceLog.file.close();
    deviceLog.file.setFileName(path);
    return deviceLog.file.open(QFile::WriteOnly | QFile::Truncate, QFile::ReadOwner | QFile::WriteOwner);
}

QString LogFilePath() { return deviceLog.file.fileName(); }

void RegisterSecret(const QString& secret) {
    const std::lock_guard lock(logMutex);
    if (secret.size() >= MIN_SECRET_LENGTH && !secrets.contains(secret)) secrets.append(secret);
}

QString MaskSecrets(QString text) {
    // With these, "account_id=42&x=1" becomes "account_id=***&x=1", and a JSON number is replaced
    // by the text "***". A name that starts with "created_" and ends in "password" is left alone.
    static const QString key = R"(\b(?:unique_id|account_?id|(?:basic_)?clientID|(?!created_)\w*password))";
    static const QRegularExpression inQuery("(" + key + R"(=)[^&\s]+)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inJson("(" + key + R"("\s*:\s*)(?:"(?:[^"\\]|\\.)+"|\d+))",
                                           QRegularExpression::CaseInsensitiveOption);

    const std::lock_guard lock(logMutex);
    // Registered texts go first, wherever they stand; the two patterns then cover values known by
    // their key alone.
    for (const QString& secret : std::as_const(secrets)) text.replace(secret, "***");
    return text.replace(inQuery, R"(\1***)").replace(inJson, R"(\1"***")");
}

void WriteLog(LogType type, const QString& text) {
    const std::lock_guard lock(logMutex);
    logHandler->LogFormat(type, MaskSecrets(text));
}

void LogException(const std::exception& error) {
    const std::lock_guard lock(logMutex);
    logHandler->LogException(MaskSecrets(error.what()));
}
