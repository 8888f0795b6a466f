#include "server/pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <list>

#include "party.h"

namespace {

constexpr std::string_view START_OF_SCAN = "\xFF\xDA";

// A grey picture written progressively, as a camera might: six scans, each of which covers the whole picture.
std::string Progressive(QSize size) {
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::gray);
    QBuffer file;
    QImageWriter writer(&file, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image)) throw std::runtime_error("cannot write a JPEG file");
    return file.data().toStdString();
}

// The same picture with its last scan repeated until it has that many: hardly larger, and far slower to decode.
std::string WithScans(const std::string& jpeg, size_t scans) {
    const size_t end = jpeg.size() - 2;  // the end-of-image marker
    const size_t last = jpeg.rfind(START_OF_SCAN);
    std::string file = jpeg.substr(0, end);
    for (size_t count = server::CountJpegScans(jpeg); count < scans; ++count) file += jpeg.substr(last, end - last);
    return file + jpeg.substr(end);
}

// The file with bytes put in before its last scan.
std::string Inserted(std::string jpeg, std::string_view bytes) { return jpeg.insert(jpeg.rfind(START_OF_SCAN), bytes); }

// The file with another inside a segment of its own, as a camera puts a thumbnail there.
std::string WithThumbnail(std::string jpeg, const std::string& thumbnail) {
    const size_t length = thumbnail.size() + 8;
    const std::string segment =
        "\xFF\xE1" + std::string{char(length >> 8), char(length & 0xFF)} + "Exif" + std::string(2, '\0') + thumbnail;
    return jpeg.insert(2, segment);
}

TEST(JpegScans, AreCountedAsTheDecoderMeetsThem) {
    const std::string progressive = Progressive({64, 48});
    const std::string many = WithScans(progressive, 300);
    QBuffer baseline;
    QImage(64, 48, QImage::Format_RGB32).save(&baseline, "jpeg");
    const std::pair<std::string, size_t> files[] = {
        {"", 0},
        {TestPicture({64, 48}).toStdString(), 0},
        {baseline.data().toStdString(), 1},
        {progressive, 6},
        {WithScans(progressive, 2000), 2000},
        // The decoder passes over stray bytes, fill bytes and stuffed zeros to the next marker, and so must the count.
        {Inserted(many, "stray\xFF"), 300},
        {Inserted(many, std::string("\xFF\x00\xFF\xFF", 4)), 300},
        // Neither a thumbnail in a segment nor what follows the end of the picture is decoded.
        {WithThumbnail(baseline.data().toStdString(), many) + many, 1},
        // A file cut short is decoded as far as it goes.
        {many.substr(0, many.rfind(START_OF_SCAN)), 299},
    };
    for (int row = 1; const auto& [file, scans] : files) {
        EXPECT_EQ(server::CountJpegScans(file), scans) << "row " << row;
        ++row;
    }
}

// A small PNG file with text of that many characters under each key, which the writer compresses.
std::string WithText(const QString& character, int keys, int length) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40, 0));
    for (int key = 0; key < keys; ++key) image.setText(QString("note %1").arg(key), character.repeated(length));
    QBuffer file;
    image.save(&file, "png");
    return file.data().toStdString();
}

TEST(PngChunks, OnlyThoseThatMakeThePixelsAreDecoded) {
    // Latin text is written as zTXt, any other as iTXt. Each inflates to megabytes that the decoder would keep.
    for (const QString character : {"a", "\u0436"}) {
        const std::string file = WithText(character, 8, 2'000'000);
        const auto stripped = server::PngWithoutExtras(file);
        ASSERT_TRUE(stripped) << character.toStdString();
        EXPECT_LT(stripped->size(), 1000U);
        const QImage decoded = QImage::fromData(QByteArray::fromStdString(*stripped));
        EXPECT_TRUE(decoded.textKeys().isEmpty());
        // The transparency survives, so the stored picture is white there.
        EXPECT_EQ(decoded.pixelColor(3, 3).alpha(), 0);
        const auto picture = server::PreparePicture(file, 25'000'000);
        ASSERT_TRUE(picture);
        EXPECT_GT(QImage::fromData(QByteArray::fromStdString(picture->image)).pixelColor(3, 3).lightness(), 240);
    }
    const std::string plain = WithText("a", 0, 0);
    const size_t end = plain.size() - 12;  // the last chunk, which ends the picture
    const size_t head = 33;                // the signature and the chunk that gives the size
    const std::string profile("\0\0\0\0iCCP\0\0\0\0", 12);
    const std::pair<std::string, std::optional<std::string>> files[] = {
        {plain, std::nullopt},
        {TestPicture({64, 48}).toStdString(), std::nullopt},
        {"", std::nullopt},
        // Without its end, or with a chunk longer than the file, it is broken.
        {plain.substr(0, end), ""},
        {plain.substr(0, end) + std::string("\x7F\0\0\0tEXt", 8), ""},
        // What follows the end is not decoded.
        {plain + std::string(5000, 'x'), plain},
        // The decoder would inflate every copy of a profile.
        {plain.substr(0, head) + profile + profile + profile + plain.substr(head),
         plain.substr(0, head) + profile + plain.substr(head)},
    };
    for (int row = 1; const auto& [file, stripped] : files) {
        EXPECT_EQ(server::PngWithoutExtras(file), stripped) << "row " << row;
        ++row;
    }
}

// A drawing of one bit or a palette, larger than what is stored, keeps its colours however it is shrunk.
TEST(Pictures, OfFewColoursAreShrunkInColour) {
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8}) {
        QImage drawing(2400, 1600, format);
        drawing.setColorTable({qRgb(255, 255, 255), qRgb(30, 160, 60)});
        drawing.fill(1);
        QBuffer file;
        drawing.save(&file, "png");
        const auto picture = server::PreparePicture(file.data().toStdString(), 25'000'000);
        ASSERT_TRUE(picture) << format;
        for (const std::string* stored : {&picture->image, &picture->thumbnail}) {
            const QImage shown = QImage::fromData(QByteArray::fromStdString(*stored));
            const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            EXPECT_GT(middle.green(), middle.red() + 60) << format << ' ' << shown.width();
        }
    }
}

// An upload as the app sends it, but on a connection of one's own.
std::string UploadRequest(const RawPlayer& player, const std::string& picture) {
    const std::string boundary = "a1b2c3d4e5";
    std::string body;
    for (const auto& [name, content] : {std::pair<std::string, std::string>{"unique_id", player.clientID},
                                        {"account_id", player.accountID},
                                        {"title", "Slow"},
                                        {"imageUpload", picture}}) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + '"';
        if (name == "imageUpload") body += "; filename=\"image.jpg\"\r\nContent-Type: image/jpeg";
        body += "\r\n\r\n" + content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return "POST /script/upload_custom_puzzle.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: multipart/form-data; boundary=" +
           boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string SuccessOf(RawSocket& upload) {
    if (!upload.ReadUntil(R"("success":")")) return "no reply";
    return upload.ReadUntil("\"").value_or("no reply");
}

TEST(Uploads, SlowPicturesHoldUpOnlyTheirSendersAndTooManyScansAreRefused) {
    const ServerProcess server({.pictures = 1});
    RawPlayer host(server);
    RawPlayer sender(server);
    // Each takes about a second to decode.
    const std::string slow = WithScans(Progressive({3000, 3000}), 100);
    const Fields quick{{"title", "Quick"}, {"imageUpload", TestPicture({600, 400}).toStdString()}};
    std::list<RawSocket> uploads;
    const auto made = [&] { return sender.Bootstrap()["custom_puzzles"].Elements().size(); };
    // Once the first is done, the others are surely waiting, and the host comes after them.
    const auto sendThenWaitForTheFirst = [&](std::initializer_list<const char*> addresses) {
        const size_t before = made();
        for (const char* address : addresses) {
            uploads.emplace_back(server.HttpPort(), address).Write(UploadRequest(sender, slow));
        }
        while (made() == before) continue;
        EXPECT_EQ(Verdict(host.PostMultipart("upload_custom_puzzle", quick)), "ok");
        const size_t madeMeanwhile = made() - before;
        for (RawSocket& upload : uploads) EXPECT_EQ(SuccessOf(upload), "true");
        uploads.clear();
        EXPECT_EQ(made() - before, addresses.size());
        return madeMeanwhile;
    };

    // One address never holds both places, so the host need not wait for the second or third of its pictures.
    EXPECT_EQ(sendThenWaitForTheFirst({"127.0.0.2", "127.0.0.2", "127.0.0.2"}), 1);
    // Two addresses hold both places, and three more of theirs wait; the host goes before those.
    EXPECT_LE(sendThenWaitForTheFirst({"127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.3"}),
              4);

    const Fields tooMany{{"title", "Slower"}, {"imageUpload", WithScans(Progressive({64, 48}), 101)}};
    EXPECT_EQ(Verdict(sender.PostMultipart("upload_custom_puzzle", tooMany)), "invalid_image");
}

TEST(Uploads, OneUserPutsAHundredPicturesADayOnTheDisk) {
    const ServerProcess server({.pictures = 1});
    const RawPlayer maker(server);
    const RawPlayer other(server);
    const Fields small{{"title", "Small"}, {"imageUpload", TestPicture({64, 48}).toStdString()}};
    const Json workshop = maker.Post("start_workshop")["workshop"];
    const Fields lobby{{"workshop_id", workshop["id"].Int()}, {"imageUpload", TestPicture({64, 48}).toStdString()}};
    // Puzzles and lobbies count together.
    for (int upload = 0; upload < 99; ++upload)
        ASSERT_EQ(Verdict(maker.PostMultipart("upload_custom_puzzle", small)), "ok");
    EXPECT_EQ(Verdict(maker.PostMultipart("upload_workshop_image", lobby)), "ok");
    EXPECT_EQ(Verdict(maker.PostMultipart("upload_custom_puzzle", small)), "too_many_attempts");
    EXPECT_EQ(Verdict(maker.PostMultipart("upload_workshop_image", lobby)), "too_many_attempts");
    EXPECT_EQ(Verdict(other.PostMultipart("upload_custom_puzzle", small)), "ok");
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: pictures of) 127.0.0.1"));
}

}  // namespace
