#include "engine/core/files.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

QString dataDirectory;

}  // namespace

FileResult ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QFile::ReadOnly)) return {file.errorString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return {file.errorString()};
    return {.bytes = std::move(bytes)};
}

FileResult WriteFile(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    if (!file.open(QFile::WriteOnly)) return {file.errorString()};
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(bytes.data(), bytes.size());
    if (!file.commit()) return {file.errorString()};
    return {};
}

bool SetDataDirectory(const QString& path) {
    dataDirectory = QDir(path).absolutePath();
    return QDir().mkpath(dataDirectory) && QTemporaryFile(DataPath("probe")).open();
}

QString DataPath(const QString& relativePath) { return dataDirectory + '/' + relativePath; }
