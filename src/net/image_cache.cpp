#include "net/image_cache.h"

#include <unistd.h>

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTransform>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/main.h"
#include "engine/core/background.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/widgets/picture.h"
#include "net/network.h"

namespace {

constexpr double MAX_SHARED_DOWNLOAD_WAIT = 60;
constexpr double MAX_READ_WAIT = 10;
constexpr double READ_RETRY_PAUSE = 0.1;
constexpr int CACHE_BUSTER_RANGE = 999'999;
constexpr int LARGEST_BROKEN_SIDE = 32;
constexpr int GREY_BAND_DIVISOR = 20;

QImage Decode(QByteArray bytes) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// No value if the file cannot be read.
TaskOf<std::optional<QImage>> ReadAndDecode(QString filePath) {
    return InBackground([filePath]() -> std::optional<QImage> {
        const FileResult file = ReadFile(filePath);
        return file ? std::optional(Decode(file.bytes)) : std::nullopt;
    });
}

// A JPEG that was cut off still decodes, with a band of even grey in place of its last rows.
bool LooksBroken(const QImage& image) {
    if (std::min(image.width(), image.height()) <= LARGEST_BROKEN_SIDE) return true;
    const auto fromBottom = [&](int row) { return image.pixelColor(image.width() / 2, image.height() - 1 - row); };
    const QColor last = fromBottom(0);
    const bool isGrey = last.red() == last.green() && last.red() == last.blue();
    if (!isGrey || last.red() <= 0.2 * 255 || last.red() >= 0.8 * 255) return false;
    for (int row = 1; row <= image.height() / GREY_BAND_DIVISOR + 1; ++row) {
        if (fromBottom(row) != last) return false;
    }
    return true;
}

// Gives the error, or nothing if the file is in place.
TaskOf<QString> DownloadPicture(QString url, QString filePath) {
    QTemporaryFile part(filePath + ".XXXXXX");
    if (!part.open()) co_return part.errorString();
    const WebResponse response = co_await Network::RequestFromWeb({.url = url, .sink = &part});
    if (response.Failed()) co_return response.error;
    // On the disk before it takes the file's name, so that a power cut leaves no empty picture behind.
    if (!part.flush()) co_return part.errorString();
    if (fsync(part.handle()) != 0) co_return QString::fromLocal8Bit(strerror(errno));
    if ((co_await ReadAndDecode(part.fileName())).value_or(QImage()).isNull()) co_return "Not a picture";

    std::error_code error;
    std::filesystem::rename(part.filesystemFileName(), filePath.toStdString(), error);
    co_return error ? QString::fromStdString(error.message()) : QString();
}

}  // namespace

void ImageCache::LoadOrDownloadToImage(const QString& servicePath, Picture* picture, int version) {
    picture->Load(LoadOrDownloadToTexture(servicePath, version));
}

void ImageCache::DownloadURLToImage(const QString& url, Picture* picture) {
    picture->Load(DownloadURLToTexture(url, NUM_IMAGE_DOWNLOAD_ATTEMPTS));
}

void ImageCache::LoadToImage(const QString& filePath, Picture* picture) { picture->Load(LoadTexture2D(filePath)); }

TaskOf<QImage> ImageCache::LoadOrDownloadToTexture(QString servicePath, int version) {
    const QString versionKey = "version_" + servicePath;
    if (Preferences::HasKey(versionKey) && Preferences::GetInt(versionKey) >= version) {
        const QImage cached = co_await LoadTexture2D(CachePath(servicePath));
        if (!cached.isNull() && !LooksBroken(cached)) co_return cached;
        if (!cached.isNull()) Log("Loaded image ", servicePath, " appears to be corrupt. Re-downloading.");
    }
    const bool downloaded = co_await DownloadFile(servicePath);
    if (downloaded) Preferences::SetInt(versionKey, version);
    // After a failure, an outdated picture is still better than none.
    const QImage image = co_await LoadTexture2D(CachePath(servicePath));
    co_return downloaded || !LooksBroken(image) ? image : QImage();
}

TaskOf<QImage> ImageCache::LoadOrDownloadAnyVersion(QString servicePath) {
    const QImage cached = co_await LoadTexture2D(CachePath(servicePath));
    if (!cached.isNull() || !co_await DownloadFile(servicePath)) co_return cached;
    co_return co_await LoadTexture2D(CachePath(servicePath));
}

TaskOf<QImage> ImageCache::DownloadURLToTexture(QString url, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const WebResponse response = co_await Network::RequestFromWeb({.url = url});
        if (response.Failed()) {
            Log(response.error);
            continue;
        }
        const QImage image = co_await InBackground([bytes = response.body] { return Decode(bytes); });
        if (!image.isNull()) co_return image;
        Log("The reply is not a picture.");
    }
    co_return QImage();
}

TaskOf<QImage> ImageCache::LoadTexture2D(QString filePath) {
    if (!QFile::exists(filePath)) {
        Log("The file at ", filePath, " does not exist.");
        co_return QImage();
    }
    for (const double deadline = Clock::Real() + MAX_READ_WAIT; Clock::Real() <= deadline;) {
        if (const auto image = co_await ReadAndDecode(filePath)) co_return *image;
        co_await Seconds(READ_RETRY_PAUSE);
    }
    co_return QImage();
}

QImage ImageCache::RotateTexture(const QImage& image, bool clockwise) {
    return image.transformed(QTransform().rotate(clockwise ? 90 : -90));
}

QString ImageCache::CachePath(const QString& servicePath) {
    return DataPath(QString(servicePath).replace(".jpg", ".dat").replace("..", "__").remove(QChar::Null));
}

TaskOf<bool> ImageCache::DownloadFile(QString servicePath) {
    Outcome& running = Main::instance->downloadingFiles[servicePath];
    const bool isShared = running != nullptr;
    if (!isShared) running = std::make_shared<std::optional<bool>>();
    const Outcome outcome = running;
    // On Main, so that it goes on for the others when the one who asked first is gone.
    if (!isShared) Main::instance->StartTask(RunDownload(servicePath, outcome));

    const double deadline = Clock::Real() + MAX_SHARED_DOWNLOAD_WAIT;
    co_await Until([&] { return outcome->has_value() || (isShared && Clock::Real() > deadline); });
    co_return outcome->value_or(false);
}

Task ImageCache::RunDownload(QString servicePath, Outcome outcome) {
    // The query is new each time, so that no cache on the way answers.
    const int cacheBuster = QRandomGenerator::global()->bounded(CACHE_BUSTER_RANGE);
    const QString url = Main::baseUrl + servicePath + "?r=" + QString::number(cacheBuster);
    const QString filePath = CachePath(servicePath);
    const QString error = co_await DownloadPicture(url, filePath);

    const QString name = filePath.mid(DataPath({}).size());
    if (error.isEmpty()) {
        Log("File ", name, " successfully downloaded and saved to ", filePath);
    } else {
        LogError("Error when downloading file ", name, ": ", error);
    }
    *outcome = error.isEmpty();
    Main::instance->downloadingFiles.erase(servicePath);
}
