// Pictures from the service, kept in the data directory under the version that they had. All decoding happens on
// other threads. A picture that cannot be had is a null image.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/task.h"

class Picture;

class ImageCache {
public:
    static constexpr int NUM_IMAGE_DOWNLOAD_ATTEMPTS = 3;

    // These return at once. The picture shows the image when it comes, unless it was given another since.
    static void LoadOrDownloadToImage(const QString& servicePath, Picture* picture, int version);
    static void DownloadURLToImage(const QString& url, Picture* picture);
    static void LoadToImage(const QString& filePath, Picture* picture);

    static TaskOf<QImage> LoadOrDownloadToTexture(QString servicePath, int version);
    // Takes the cached file, however old.
    static TaskOf<QImage> LoadOrDownloadAnyVersion(QString servicePath);
    // From any web address, and not cached.
    static TaskOf<QImage> DownloadURLToTexture(QString url, int attempts);
    static TaskOf<QImage> LoadTexture2D(QString filePath);

    static QImage RotateTexture(const QImage& image, bool clockwise);

    // Where a file or directory of the service is kept. Always inside the data directory, whatever the path says.
    static QString CachePath(const QString& servicePath);

private:
    // No value while the download runs, then whether it succeeded.
    using Outcome = std::shared_ptr<std::optional<bool>>;

    // Replaces the cached file only with a whole picture. Those who ask for the same file share one download.
    static TaskOf<bool> DownloadFile(QString servicePath);
    static Task RunDownload(QString servicePath, Outcome outcome);

    std::map<QString, Outcome> downloadingFiles;
};
