#pragma once

#include "engine/core/log.h"

// While it exists, keeps the newest part of the log in memory, for feedback when the log file cannot be read.
class CustomLogHandler : public LogHandler {
public:
    static constexpr qsizetype CAPACITY = 1'000'000;

    static inline QString logString;

    CustomLogHandler() : defaultLogHandler(SetLogHandler(this)) {}
    ~CustomLogHandler() override { SetLogHandler(defaultLogHandler); }

    void LogFormat(LogType type, const QString& text) override;
    void LogException(const QString& error) override;

private:
    static void Append(const QString& text);

    LogHandler* defaultLogHandler;
};
