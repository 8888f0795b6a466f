/*
 * Reads and writes whole files. Writing goes through a QSaveFile, which fills a temporary file and
 * renames it over the target on commit, so a failure at any step leaves the old file as it was.
 */
#include "server/files.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "server/secrets.h"

namespace server {

std::optional<std::string> LoadFile(const std::filesystem::path& path) {
    QFile file(path);
    if (!file.open(QFile::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

void SaveFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QFile::WriteOnly) || file.write(bytes.data(), std::ssize(bytes)) < 0 || !file.commit()) {
        const std::string failure = "cannot write " + path.string() + ": " + file.errorString().toStdString();
        // The file system's error for a full disk is the one that the file names a lack of resources.
        std::error_code unknown;
        // The overload with an error code does not throw, so a failed query still ends in the
        // plain error below.
        const auto room = std::filesystem::space(path.parent_path(), unknown).available;
        if (file.error() == QFileDevice::ResourceError || (!unknown && room < bytes.size()))
            throw DiskFull(failure, path.parent_path());
        throw std::runtime_error(failure);
    }
}

void SaveDatedFile(const std::filesystem::path& directory, std::string_view extension, std::string_view bytes) {
    constexpr size_t SUFFIX_LENGTH = 6;
    // Fields of fixed width, largest unit first and in UTC, make the order of names that of time;
    // the random suffix separates files of the same millisecond.
    const std::string time = QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss-zzz").toStdString();
    SaveFile(directory / (time + '-' + RandomCode(SUFFIX_LENGTH) + std::string(extension)), bytes);
}

}  // namespace server
