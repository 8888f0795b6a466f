/*
 * Drives the app's picture loading against a scripted service and checks what ends up on screen
 * and on disk. A test sets the reply for one path, loads that path through Main, then judges by
 * the colour of the top left pixel or by the number of requests the service recorded. The cache is
 * a pair: the bytes in images/5.dat and a version number in the preferences, and a test that
 * plants a cached picture has to set both.
 */
#include <QDir>

#include "app/harness/scripted_app.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/widgets/picture.h"

namespace {

class Images : public ScriptedApp {
protected:
    static constexpr const char* PATH = "images/5.jpg";

    Images() { Boot(); }

    QColor Load(int version) {
        const QImage image = Await(Main::LoadOrDownloadToTexture(PATH, version));
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }

    size_t Downloads() const { return service.RequestsFor(PATH).size(); }
};

}  // namespace

TEST_F(Images, AreDownloadedOnceForEachVersion) {
    service.Answer(PATH, {ScriptedService::Png(Qt::red)});
    auto first = std::make_unique<Picture>();
    Picture second;
    Main::LoadOrDownloadToImage(PATH, first.get(), 3);
    Main::LoadOrDownloadToImage(PATH, &second, 3);
    // Both loads are still waiting here, as the service answers only while frames run. The shared
    // download must outlive the picture that asked first and still fill the second.
    first.reset();
    app.WaitUntil([&] { return second.HasImage(); });

    // The service now holds blue, so red for version 3 can only have come from the cache.
    service.Answer(PATH, {ScriptedService::Png(Qt::blue)});
    EXPECT_EQ(Load(3), Qt::red);
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(Load(4), Qt::blue);
    EXPECT_EQ(ReadFile(DataPath("images/5.dat")).bytes, ScriptedService::Png(Qt::blue));
}

TEST_F(Images, AFailedDownloadLeavesTheGoodPictureAndItsVersion) {
    service.Answer(PATH, {ScriptedService::Png(Qt::red)});
    Load(1);
    const QByteArray blue = ScriptedService::Png(Qt::blue);
    // The faults are a whole picture with status 500, a body that ends nine bytes early, and a
    // complete reply that is no picture.
    for (const ScriptedService::Reply& fault : {ScriptedService::Reply{blue, 500}, {blue, 200, 9}, {"<html>"}}) {
        service.Answer(PATH, fault);
        EXPECT_EQ(Load(2), Qt::red);
        EXPECT_EQ(Preferences::GetInt("version_images/5.jpg"), 1);
    }
    service.Answer(PATH, {blue});
    EXPECT_EQ(Load(2), Qt::blue);
    EXPECT_EQ(QDir(DataPath("images")).entryList(QDir::Files), QStringList{"5.dat"});
}

// A cached picture counts as cut off when at least 26 pixels up the middle column from the bottom
// are exactly 128 grey, or when it is 32 pixels wide or less. The grey never touches the pixel
// that Load reads.
TEST_F(Images, OneThatWasCutOffIsDownloadedAgain) {
    service.Answer(PATH, {ScriptedService::Png(Qt::blue)});
    Preferences::SetInt("version_images/5.jpg", 1);
    const struct {
        int width, greyRows;
        bool broken;
    } cases[] = {{640, 26, true}, {640, 25, false}, {32, 0, true}, {33, 0, false}};
    for (const auto& [width, greyRows, broken] : cases) {
        QImage cached(width, 480, QImage::Format_RGB32);
        cached.fill(Qt::red);
        for (int row = 1; row <= greyRows; ++row) cached.setPixel(width / 2, 480 - row, qRgb(128, 128, 128));
        cached.save(DataPath("images/5.dat"), "PNG");
        EXPECT_EQ(Load(1), broken ? Qt::blue : Qt::red) << width << ", " << greyRows;
    }
}

TEST_F(Images, AnUncachedOneGetsThreeAttempts) {
    Picture picture;
    Main::DownloadURLToImage(service.Url() + PATH, &picture);
    app.WaitUntil([&] { return !picture.IsLoading(); });
    EXPECT_EQ(Downloads(), 3u);
    EXPECT_FALSE(picture.HasImage());
}

// The red pixel starts at the bottom right of a 4 by 2 image. A turn to the left takes it to the
// top right of the 2 by 4 result, (1, 0), and a turn to the right to the bottom left, (0, 3).
TEST(RotateTexture, TurnsAQuarterEitherWay) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixelColor(3, 1, Qt::red);
    EXPECT_EQ(Main::RotateTexture(image, false).pixelColor(1, 0), Qt::red);
    EXPECT_EQ(Main::RotateTexture(image, true).pixelColor(0, 3), Qt::red);
}
