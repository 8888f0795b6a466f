#pragma once

#include <QByteArrayView>
#include <QString>

struct FileResult {
    explicit operator bool() const { return error.isEmpty(); }

    QString error;
    QByteArray bytes;  // What was read.
};

FileResult ReadFile(const QString& path);
// Replaces the file as a whole or not at all, and only once the new one is on the disk. Only the user may read it.
FileResult WriteFile(const QString& path, QByteArrayView bytes);

// Makes the directory if need be, and fails if it cannot be written to.
bool SetDataDirectory(const QString& path);
QString DataPath(const QString& relativePath);
