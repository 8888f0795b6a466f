/*
 * Installs itself as the log handler when constructed and puts back the one it replaced when
 * destroyed, so nested captures must end in the reverse order of their creation.
 */
#pragma once

#include <QStringList>

#include "engine/core/log.h"

// Collects what is logged while it exists, and passes it on.
class CapturedLog : public LogHandler {
public:
    CapturedLog() : previous(SetLogHandler(this)) {}
    ~CapturedLog() override { SetLogHandler(previous); }

    void LogFormat(LogType type, const QString& text) override {
        lines.append(text);
        previous->LogFormat(type, text);
    }

    void LogException(const QString& error) override {
        lines.append("Exception: " + error);
        previous->LogException(error);
    }

    // A part of a line is enough, and case matters.
    bool Contains(const QString& text) const { return !lines.filter(text).isEmpty(); }

    QStringList lines;

private:
    LogHandler* previous;
};
