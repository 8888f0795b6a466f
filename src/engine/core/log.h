// The device log. It is uploaded with feedback, so every line passes MaskSecrets before anything else sees it.
#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <string_view>

enum class LogType { Message, Error };

// Handlers are called one at a time, from whichever thread logs.
class LogHandler {
public:
    virtual ~LogHandler() = default;
    virtual void LogFormat(LogType type, const QString& text) = 0;
    virtual void LogException(const QString& error) = 0;
};

// Returns the handler that was in place: at first the one that writes the log file.
LogHandler* SetLogHandler(LogHandler* handler);

// Starts the log file anew. Until then, errors go to the standard error stream and messages nowhere.
bool OpenLogFile(const QString& path);
QString LogFilePath();

// Hides this text wherever it appears. The values of keys that name a credential are hidden without being registered.
void RegisterSecret(const QString& secret);
QString MaskSecrets(QString text);

void WriteLog(LogType type, const QString& text);
void LogException(const std::exception& error);

inline QString LogText(const QString& text) { return text; }
inline QString LogText(const QByteArray& text) { return QString::fromUtf8(text); }
inline QString LogText(const char* text) { return QString::fromUtf8(text); }
inline QString LogText(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }
inline QString LogText(bool flag) { return flag ? "True" : "False"; }
inline QString LogText(char character) { return QChar(character); }
inline QString LogText(double number) { return QString::number(number, 'g', 15); }
inline QString LogText(float number) { return QString::number(number, 'g', 7); }
QString LogText(std::integral auto number) { return QString::number(number); }

void Log(const auto&... parts) { WriteLog(LogType::Message, (LogText(parts) + ...)); }
void LogError(const auto&... parts) { WriteLog(LogType::Error, (LogText(parts) + ...)); }

void LogErrorsOf(auto&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        LogException(error);
    }
}
