/*
 * Copies log text into a shared in-memory string, drops the oldest 200,000 characters while it
 * exceeds 800,000, and forwards each call to the previous handler.
 */
#include "app/custom_log_handler.h"

void CustomLogHandler::LogFormat(LogType type, const QString& text) {
    Append(text);
    defaultLogHandler->LogFormat(type, text);
}

void CustomLogHandler::LogException(const QString& error) {
    Append("Exception: " + error);
    defaultLogHandler->LogException(error);
}

void CustomLogHandler::Append(const QString& text) {
    logString += text;
    while (logString.size() > CAPACITY * 4 / 5) logString.remove(0, CAPACITY / 5);
}
