// What the server holds in memory: at a first start with the default library, over a long run of uploads, and while
// uploads from many addresses are held just before their end. Each figure is read from the real server's /proc.
#include <QBuffer>
#include <QImage>
#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "process_memory.h"
#include "scene.h"
#include "support/raw_player.h"
#include "support/raw_socket.h"

namespace {

constexpr int UPLOADS = 300;
constexpr int UPLOADERS = 4;
constexpr int UPLOADS_OF_A_USER = 50;
constexpr int PICTURE_VARIANTS = 8;
constexpr QSize PHOTO_SIZE(2000, 1500);
constexpr size_t LARGEST_BODY = 24 << 20;
constexpr int HELD_UPLOADS[] = {20, 100};

// A PNG file about as large as a photo's: the test picture with a grain that does not compress.
QByteArray Photo(int variant) {
    QImage image = QImage::fromData(TestPicture(PHOTO_SIZE, variant)).convertToFormat(QImage::Format_RGB32);
    uint32_t grain = variant + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525 + 1013904223;
            line[x] ^= (grain >> 8) & 0x0f0f0f;
        }
    }
    QBuffer file;
    image.save(&file, "png");
    return file.data();
}

JsonObject MeasureFirstStart() {
    const ServerProcess server({.library = DEFAULT_LIBRARY});
    return {{"first_start_peak_mib", MebibytesOf(server.ProcessID(), "VmHWM")},
            {"first_start_settled_mib", MebibytesOf(server.ProcessID(), "VmRSS")}};
}

std::string UploadHead(size_t bodyBytes) {
    return "POST /script/upload_custom_puzzle.php HTTP/1.1\r\n"
           "Content-Type: multipart/form-data; boundary=cut\r\nContent-Length: " +
           std::to_string(bodyBytes) + "\r\n\r\n";
}

// The device first, as the app sends it, then the picture's part up to its bytes.
std::string UploadBodyBegun(const std::string& clientID) {
    return "--cut\r\nContent-Disposition: form-data; name=\"unique_id\"\r\n\r\n" + clientID +
           "\r\n--cut\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nPhoto"
           "\r\n--cut\r\nContent-Disposition: form-data; name=\"imageUpload\"; filename=\"image.png\"\r\n\r\n";
}

// Whether the server took the picture, sent from that address.
bool Upload(const ServerProcess& server, const char* from, const std::string& clientID, const QByteArray& picture) {
    const std::string body = UploadBodyBegun(clientID) + picture.toStdString() + "\r\n--cut--\r\n";
    RawSocket upload(server.HttpPort(), from);
    if (!upload.Write(UploadHead(body.size()) + body) || !upload.ReadUntil(R"("success":")")) return false;
    return upload.ReadUntil("\"") == "true";
}

// Several uploaders at once, each from an address of its own, so that the server decodes as many pictures at a time
// as it ever does for different senders.
JsonObject MeasureUploads() {
    const ServerProcess server({.pictures = 1});
    std::vector<QByteArray> pictures;
    for (int variant = 0; variant < PICTURE_VARIANTS; ++variant) pictures.push_back(Photo(variant));
    std::atomic<int> next = 0;
    std::atomic<int> refused = 0;
    double highest = 0;
    std::mutex highestMutex;
    const auto upload = [&](const std::string& from) {
        std::optional<RawPlayer> player;
        for (int n = next++, sent = 0; n < UPLOADS; n = next++, ++sent) {
            // Within what one user may upload in a day, however the uploads fall to the uploaders.
            if (sent % UPLOADS_OF_A_USER == 0) player.emplace(server);
            if (!Upload(server, from.c_str(), player->clientID, pictures[n % pictures.size()])) ++refused;
            const std::scoped_lock guard(highestMutex);
            highest = std::max(highest, MebibytesOf(server.ProcessID(), "VmRSS"));
        }
    };
    std::vector<std::jthread> uploaders;
    for (int n = 0; n < UPLOADERS; ++n) uploaders.emplace_back(upload, "127.0.0." + std::to_string(n + 2));
    uploaders.clear();
    return {{"uploads", UPLOADS},
            {"upload_mib", pictures.front().size() / double(1 << 20)},
            {"uploads_refused", refused.load()},
            {"uploads_highest_rss_mib", highest},
            {"uploads_peak_mib", MebibytesOf(server.ProcessID(), "VmHWM")},
            {"uploads_after_mib", MebibytesOf(server.ProcessID(), "VmRSS")}};
}

// Each from an address of its own, so that only the bound on all bodies together holds them back. A body that the
// server reads is sent whole but for its last bytes.
JsonObject MeasureHeldUploads(int count) {
    const ServerProcess server({.pictures = 1});
    const RawPlayer player(server);
    constexpr size_t UNSENT_BYTES = 16;
    const std::string head = UploadHead(LARGEST_BODY);
    std::string body = UploadBodyBegun(player.clientID);
    body.resize(LARGEST_BODY - UNSENT_BYTES, 'p');
    std::list<RawSocket> uploads;
    for (int n = 0; n < count; ++n) {
        uploads.emplace_back(server.HttpPort(), ("127.0.0." + std::to_string(n + 2)).c_str());
    }
    std::atomic<int> read = 0;
    {
        std::vector<std::jthread> senders;
        for (RawSocket& upload : uploads) {
            senders.emplace_back([&] {
                if (upload.Write(head) && upload.Write(body)) ++read;
            });
        }
    }
    const std::string figure = "held_" + std::to_string(count);
    return {{figure + "_read", read.load()},
            {figure + "_peak_mib", MebibytesOf(server.ProcessID(), "VmHWM")},
            {figure + "_rss_mib", MebibytesOf(server.ProcessID(), "VmRSS")}};
}

const BenchScene SCENE("server", [] {
    JsonObject figures = MeasureFirstStart().Append(MeasureUploads());
    for (const int count : HELD_UPLOADS) figures.Append(MeasureHeldUploads(count));
    return figures;
});

}  // namespace
