// Puzzles made from the user's own pictures. The file dialog and the gallery are stand-ins that hand the page a path
// or a phone's events; everything else is the real app, mostly against the real server.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "engine/core/localization.h"
#include "engine/platform/image_picker.h"
#include "engine/widgets/picture.h"
#include "pages/custom_pictures.h"
#include "pages/custom_puzzles_page.h"
#include "pages/library_entry.h"
#include "support/server_process.h"
#include "ui/file_thumbnail.h"

using testing::ElementsAre;

namespace {

// Red, green, blue and yellow quarters, from the top left.
QImage Quarters(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The right column and the lower row take what the halves leave over, so an odd size is still
    // covered: 399 wide gives 199 and 200. A new QImage holds undefined pixels until something
    // paints them.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// The quarters' colours by their initials, as Quarters gives "RGBY".
QString Corners(const QImage& image) {
    // Samples the middle of a quarter: x = 1 and 3 are one and three quarters of the width, so 150
    // and 450 of 600. Each channel is only compared with 128, because JPEG compression and scaling
    // shift the pure colours a little.
    const auto initial = [&](int x, int y) {
        const QColor colour = image.pixelColor(x * image.width() / 4, y * image.height() / 4);
        if (colour.red() > 128) return colour.green() > 128 ? 'Y' : 'R';
        return colour.green() > 128 ? 'G' : 'B';
    };
    // Reads top left, top right, bottom left, bottom right. A clockwise quarter turn brings the
    // blue corner to the top left and so turns RGBY into BRYG; a counterclockwise one gives GYRB
    // and a half turn YBGR.
    return QString("%1%2%3%4").arg(initial(1, 1)).arg(initial(3, 1)).arg(initial(1, 3)).arg(initial(3, 3));
}

// A drawing in a palette of few colours, as a drawing program saves it: green, with a white line every ten pixels.
QImage PaletteDrawing(QImage::Format format, QSize size) {
    QImage drawing(size, format);
    // In an indexed format setPixel takes an index into this table, not a colour: 0 is the green
    // and 1 the white. Two entries are as many as Format_Mono can address, so the same drawing
    // works in one bit and in eight.
    drawing.setColorTable({qRgb(40, 160, 60), qRgb(255, 255, 255)});
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) drawing.setPixel(x, y, x % 10 == 0 || y % 10 == 0 ? 1 : 0);
    }
    return drawing;
}

// Green outweighs red and blue on average, as it would not in grey or in black and white.
bool LooksGreen(const QImage& image) {
    // Smooth scaling to a single pixel averages the picture. PaletteDrawing is 81% green and 19%
    // white, which averages to about (81, 178, 97), so green leads by 81 or more where 40 is
    // asked. In grey the three channels would be equal.
    const QColor mean = QColor(image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    return mean.green() > mean.red() + 40 && mean.green() > mean.blue() + 40;
}

// The picture goes through memory, where no file name could tell the encoder, so the format has to
// be named.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The JPEG with an Exif block that says how it is stored, as cameras write it.
QByteArray WithOrientation(const QByteArray& jpeg, quint16 orientation) {
    // The length is passed because the literal contains zero bytes, at the first of which the
    // constructor would otherwise stop. The orientation follows with its high byte first.
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray(6, '\0');
    const QByteArray block = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1\0\0", 4);
    // A JPEG segment's length counts its own two bytes but not the marker before it, and is
    // big-endian. Here the block is 6 + 26 = 32 bytes, so 34 is written behind the marker.
    qToBigEndian<quint16>(block.size() + 2, segment.data() + 2);
    // The segment goes right behind the two bytes that start every JPEG, and the rest of the
    // picture follows unchanged. That adds 36 bytes in all.
    return jpeg.left(2) + segment + block + jpeg.mid(2);
}

// The desktop's file dialog, which the test answers with a path.
class FileDialog : public ImagePicker {
public:
    void BrowseForFile(QQuickItem*, FileChoice choice) override {
        // Each answer serves one press. With none left the callback is not called, as when a user
        // closes the dialog without choosing.
        if (!answers.empty()) choice.chosen(answers.takeFirst());
    }

    QStringList answers;
};

// A phone's gallery, whose events the test makes.
class Gallery : public ImagePicker {
public:
    // With this the page calls OpenGallery instead of BrowseForFile. Nothing comes back by itself:
    // the test raises ImageSelected, ImageLoaded or Failed when it wants them.
    bool HasGallery() const override { return true; }
    void OpenGallery() override { ++opened; }
    void CheckStoragePermission() override { ++permissionChecks; }

    using ImagePicker::Failed;
    using ImagePicker::ImageLoaded;
    using ImagePicker::ImageSelected;

    int opened = 0;
    int permissionChecks = 0;
};

class PickerInPlace {
public:
    PickerInPlace() : previous(std::exchange(ImagePicker::Current(), &dialog)) {}
    ~PickerInPlace() { ImagePicker::Current() = previous; }

    FileDialog dialog;
    Gallery gallery;

private:
    ImagePicker* previous;
};

// The page's steps, for a fixture that has an app.
class Picking {
protected:
    virtual ~Picking() = default;
    // The app belongs to the derived fixture, while the pickers have to sit in this base so that
    // they are built before it and destroyed after it. The steps below therefore reach the app
    // through this call.
    virtual AppHarness& Harness() = 0;

    QString Save(const QString& name, const QByteArray& bytes) const {
        QFile file(files.filePath(name));
        // A failed or short write throws, so that a test ends here instead of going on with a
        // damaged input. Opening truncates, so a name can be used again for the next case, and the
        // file is flushed and closed on return.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("No file");
        return file.fileName();
    }
    QString SavePng(const QString& name, QSize size) const { return Save(name, Encoded(Quarters(size), "PNG")); }

    void Pick(const QString& path) {
        // Replaces the whole list, so an answer left over from an earlier pick cannot be taken.
        // This works while pickers.dialog is the current picker.
        pickers.dialog.answers = {path};
        AppHarness& app = Harness();
        app.Click("addPuzzle");
        // The overlay also goes away when a picture is refused, so the caller has to check whether
        // a dialog or the submit panel came up.
        app.WaitUntil([&] { return !app.Shows("progressOverlay"); }, "the picture");
    }

    static const QImage& Preview() { return CustomPuzzlesPage::instance->thumbnailImage->Image(); }

    // The ids in the order in which the page lists its tiles, so that a test can check the sorting
    // along with the selection.
    static std::vector<int> Tiles() {
        std::vector<int> ids;
        for (const LibraryEntry* tile : CustomPuzzlesPage::instance->customPuzzlesContent.Rows<LibraryEntry>()) {
            ids.push_back(tile->puzzleID);
        }
        return ids;
    }

    PickerInPlace pickers;  // Outlives the app, which listens to it.
    QTemporaryDir files;
};

class CustomPuzzles : public testing::Test, public Picking {
protected:
    AppHarness& Harness() override { return app; }

    // Left to each test rather than done in SetUp, because some put another picker in place first,
    // and opening the page already calls that picker.
    void OpenPage() {
        app.WaitUntilOnline();
        app.OpenFromMenu("CustomPuzzles");
    }

    // Declared before the app, which needs its address to start and is destroyed while the server
    // still runs.
    ServerProcess server;
    AppHarness app{{.serviceUrl = server.Url()}};
};

// The desktop's own dialog, started in the Pictures folder of a home of the test's own.
class DesktopFileDialog : public CustomPuzzles {
protected:
    void SetUp() override {
        // Save makes no folders, so the path must exist first. The names below begin with "home/"
        // because Save counts from the temporary directory, of which home is a subfolder.
        ASSERT_TRUE(home.mkpath("Pictures/Holiday"));
        SavePng("home/Pictures/Holiday/wide.png", {900, 600});
        // The extension in capitals checks that the dialog's filter ignores case, and the text
        // file below that it leaves other files out.
        SavePng("home/Pictures/Holiday/tall.PNG", {600, 900});
        Save("home/Pictures/Holiday/notes.txt", "Not a picture");
        qputenv("HOME", home.path().toUtf8());
        // The desktop's configuration can name another Pictures folder, so it is moved along with
        // the home.
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        ImagePicker::Current() = &desktop;
        OpenPage();
    }
    void TearDown() override {
        // The desktop picker is a member of this fixture and is destroyed before the app in the
        // base. The current picker must no longer point to it by then.
        ImagePicker::Current() = &pickers.dialog;
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    void OpenDialog() {
        app.Click("addPuzzle");
        // Waits for the listing before looking at the folder. The check after it also holds when
        // the last visit ended inside Holiday: each opening starts in Pictures again.
        app.WaitFor("fileDialog/=Holiday");
        EXPECT_EQ(app.Text("fileDialogFolder"), home.filePath("Pictures"));
    }

    void WaitForPicture(QSize size) {
        // The size is part of the condition because a missing overlay alone proves little: the
        // preview may still show the picture chosen before. The test files differ in size for
        // that.
        app.WaitUntil([&] { return !app.Shows("progressOverlay") && Preview().size() == size; }, "the picture");
    }

    const QDir home{files.filePath("home")};
    // Read while the fixture is built, before SetUp replaces the variables.
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    ImagePicker desktop;
};

// Picking comes first among the bases, so its pickers are built before the app in ScriptedApp and
// destroyed after it. The service's replies are set by the test here, which allows failures that
// the real server would not give on request.
class CustomPuzzlesOnScript : public Picking, public ScriptedApp {
protected:
    static constexpr const char* UPLOAD = "script/upload_custom_puzzle.php";
    static constexpr const char* DELETE = "script/delete_custom_puzzle.php";

    AppHarness& Harness() override { return app; }

    // The creator id is the scripted user's, which makes the page count the puzzle as the user's
    // own. The creation time decides its place in the list.
    static JsonObject Own(int id, double creationTime, JsonObject keys = {}) {
        return ScriptedService::Puzzle(
            id, keys.Append({{"custom_creator_id", ScriptedService::USER_ID}, {"creation_time", creationTime}}));
    }

    void BootAndOpen(const JsonArray& custom = {}) {
        Boot({{"custom_puzzles", custom}});
        app.OpenFromMenu("CustomPuzzles");
    }
};

}  // namespace

TEST(CustomPictures, AreScaledDownToTheLargestSideAndTruncated) {
    // 3000 x 1999 tells truncating from rounding: 1999 * 2 / 3 is 1332.67 and must give 1332. The
    // last two cases fit already and are neither enlarged nor changed.
    const std::pair<QSize, QSize> cases[] = {{{3000, 1500}, {2000, 1000}}, {{1500, 3000}, {1000, 2000}},
                                             {{2500, 2500}, {2000, 2000}}, {{3000, 1999}, {2000, 1332}},
                                             {{1999, 401}, {1999, 401}},   {{2000, 2000}, {2000, 2000}}};
    for (const auto& [picked, uploaded] : cases) EXPECT_EQ(UploadSize(picked, 2000), uploaded) << picked.width();
}

TEST(CustomPictures, CountOnlyWhenTheirFileIsWhole) {
    const QImage image = Quarters({300, 200});
    const QByteArray jpeg = Encoded(image, "JPEG");
    QByteArray progressive;
    QBuffer buffer(&progressive);
    QImageWriter writer(&buffer, "JPEG");
    // A progressive JPEG holds the whole picture several times over in growing detail, so one that
    // was cut off can still decode to a full-size, coarse picture. The check has to find the
    // missing end in the bytes.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    const QByteArray png = Encoded(image, "PNG");
    // The Exif segment ends at byte 38, so the case that keeps 30 bytes stops in the middle of it,
    // where the length it states runs past the data.
    const QByteArray turned = WithOrientation(jpeg, 6);

    const std::pair<QByteArray, bool> cases[] = {
        {jpeg, true},
        {jpeg + "trailing data", true},
        {jpeg.chopped(2), false},
        {jpeg.left(jpeg.size() / 2), false},
        {jpeg.left(200), false},
        {progressive, true},
        {progressive.left(progressive.size() * 3 / 4), false},
        {turned, true},
        {turned.left(30), false},
        {png, true},
        {png.chopped(4), false},
        {png.left(png.size() / 2), false},
        {"Not a picture at all", true},  // For the decoder to refuse.
    };
    // The sizes in the message tell which case failed. Chopping 2 bytes takes the JPEG's end
    // marker and chopping 4 the PNG's last checksum, so the smallest losses count too, while data
    // after the end does not matter.
    for (const auto& [bytes, whole] : cases) EXPECT_EQ(IsWholePicture(bytes), whole) << bytes.size();
}

TEST_F(CustomPuzzles, APictureIsPickedTurnedTitledUploadedPlayedAndDeleted) {
    OpenPage();
    app.Screenshot("custom_puzzles_empty");
    EXPECT_FALSE(app.Shows("customPuzzles"));

    Pick(SavePng("wide.png", {3000, 1500}));
    EXPECT_EQ(Preview().size(), QSize(2000, 1000));
    app.Click("rotateClockwise");
    EXPECT_EQ(Preview().size(), QSize(1000, 2000));
    // The size alone would be the same for a turn in the wrong direction; the corners tell the two
    // apart.
    EXPECT_EQ(Corners(Preview()), "BRYG");
    app.Relayout();
    EXPECT_EQ(app.Find("preview")->height(), 840);
    // One turn back and one further, so the picture ends a single counterclockwise turn from the
    // file, still 1000 x 2000.
    app.Click("rotateCounterClockwise");
    app.Click("rotateCounterClockwise");
    EXPECT_EQ(Corners(Preview()), "GYRB");
    app.Screenshot("custom_puzzles_submit");

    // Submitting without a title is refused with a dialog and keeps the picture, so the same
    // submission goes on below.
    app.Click("submit");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/custom_puzzle_enter_title"));
    app.Type("title", "Four colours");
    app.Click("submit");
    app.WaitFor("customPuzzles/tile");
    EXPECT_TRUE(app.Shows("addPanel") && !app.Shows("submitPanel"));
    EXPECT_EQ(CustomPuzzlesPage::instance->titleInput.Text(), "");
    EXPECT_EQ(app.Texts("customPuzzles/title"), QStringList{"Four colours"});
    const PuzzlePtr made = Main::instance->GetPuzzleInfo(Tiles().at(0));
    // The server's own record has the turned size, so the turn went into the uploaded picture and
    // not just into the preview.
    EXPECT_EQ(QSize(made->width, made->height), QSize(1000, 2000));
    EXPECT_EQ(made->custom_creator_id, Main::instance->userID);
    app.Screenshot("custom_puzzles_one");

    app.Click("customPuzzles/play");
    app.WaitForPage(Main::Page::Start);
    EXPECT_EQ(app.Text("startPage/pageTitle"), "Four colours");
    app.Click("startPage/start");
    app.WaitForPage(Main::Page::Puzzle);
    EXPECT_EQ(Main::instance->puzzleInstance->puzzle_id, made->id);
    LeavePuzzle(app);

    app.OpenFromMenu("CustomPuzzles");
    app.Click("customPuzzles/delete");
    // The right button declines, and the tile must stay. The default answer further down confirms.
    EXPECT_EQ(app.AnswerDialog("dialogRight"), Tr("Custom Puzzles Page/confirm_remove_custom_puzzle"));
    EXPECT_EQ(Tiles().size(), 1u);
    app.Click("customPuzzles/delete");
    app.AnswerDialog();
    app.WaitUntil([&] { return !app.Shows("customPuzzles"); }, "the tile to go");
    EXPECT_TRUE(made->removed);
    // The puzzle's record is kept and marked as removed. Filling the pages anew must not bring its
    // tile back.
    Main::instance->PopulateUI();
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(CustomPuzzles, FilesThatAreNotWholePicturesOrAreTooSmallGetTheirDialogs) {
    OpenPage();
    const QByteArray jpeg = Encoded(Quarters({800, 600}), "JPEG");
    const QByteArray png = Encoded(Quarters({800, 600}), "PNG");
    const QString unusable = Tr("Messages/custom_puzzle_image_error");
    const QString small = Tr("Messages/custom_puzzle_image_too_small", {{"MIN_DIM", "400"}});
    // Both sides of the comparison below come from Tr, so they would agree even if the placeholder
    // were left unfilled. This makes sure that the number is in the text.
    EXPECT_THAT(small.toStdString(), testing::HasSubstr("400"));
    const std::pair<QString, QString> cases[] = {
        {Save("notes.txt", "A list of things to take along"), unusable},
        {Save("cut.jpg", jpeg.left(jpeg.size() * 2 / 3)), unusable},
        {Save("cut.png", png.left(png.size() / 2)), unusable},
        {files.filePath("gone.png"), unusable},
        {SavePng("narrow.png", {399, 1000}), small},
        {SavePng("low.png", {1000, 399}), small},
    };
    for (const auto& [path, dialog] : cases) {
        Pick(path);
        EXPECT_EQ(app.AnswerDialog(), dialog) << path;
        EXPECT_FALSE(app.Shows("submitPanel")) << path;
    }

    // Exactly 400 on both sides is accepted, where 399 on either side was refused above.
    Pick(SavePng("least.png", {400, 400}));
    EXPECT_EQ(Preview().size(), QSize(400, 400));
    app.Click("cancel");
    // The picture that was accepted before does not stand in for one that cannot be read.
    Pick(files.filePath("notes.txt"));
    EXPECT_EQ(app.AnswerDialog(), unusable);
    EXPECT_FALSE(app.Shows("submitPanel"));
}

TEST_F(CustomPuzzles, AJpegIsTurnedAsItsCameraStoredIt) {
    OpenPage();
    const QByteArray jpeg = Encoded(Quarters({600, 400}), "JPEG");
    // As a phone's camera takes them: more than the decoder would hold at full size.
    const QByteArray large = Encoded(Quarters({8000, 6000}), "JPEG");
    // The large picture needs 8000 * 6000 * 4 bytes, or 192 million, when decoded in full, above
    // the 128 MB that Qt 6's image reader allows by default. It is expected at 2000 x 1500, and
    // for orientation 6 with the sides exchanged.
    const std::tuple<QByteArray, quint16, QSize, const char*> cases[] = {
        {jpeg, 1, {600, 400}, "RGBY"}, {jpeg, 3, {600, 400}, "YBGR"},    {jpeg, 6, {400, 600}, "BRYG"},
        {jpeg, 8, {400, 600}, "GYRB"}, {large, 1, {2000, 1500}, "RGBY"}, {large, 6, {1500, 2000}, "BRYG"}};
    for (const auto& [picture, orientation, size, corners] : cases) {
        Pick(Save("photo.jpg", WithOrientation(picture, orientation)));
        EXPECT_EQ(Preview().size(), size) << orientation;
        EXPECT_EQ(Corners(Preview()), corners) << orientation;
        // Back to the panel with the add button, which the next Pick presses.
        app.Click("cancel");
    }
}

TEST_F(DesktopFileDialog, GoesIntoAFolderAndHandsOnTheFileChosenAndNothingWhenCancelled) {
    OpenDialog();
    app.Screenshot("file_dialog_pictures");
    // Cancel and Escape must both leave the dialog closed and the page as it was, with no picture
    // handed on.
    app.Click("fileDialogCancel");
    app.Settle();
    OpenDialog();
    app.Press(Qt::Key_Escape);
    app.Settle();
    EXPECT_FALSE(app.Shows("fileDialog"));
    EXPECT_TRUE(app.Shows("addPanel") && !app.Shows("submitPanel"));

    OpenDialog();
    app.Click("fileDialog/=Holiday");
    app.WaitFor("fileDialog/=wide.png");
    // The whole list is compared: the text file is missing from it, and the names are sorted.
    EXPECT_EQ(app.Texts("fileDialogEntry"), QStringList({"tall.PNG", "wide.png"}));
    app.Screenshot("file_dialog_holiday");
    // The click selects the row, and the Open button then hands the file on.
    app.Click("fileDialog/=tall.PNG");
    app.Click("fileDialogOpen");
    app.WaitUntil([&] { return !app.Shows("progressOverlay") && app.Shows("submitPanel"); }, "the picture");
    EXPECT_FALSE(app.Shows("fileDialog"));
    EXPECT_EQ(Preview().size(), QSize(600, 900));

    // By touch up again, and Enter on what the keyboard reaches: the first row is current in each folder.
    app.Click("cancel");
    app.Settle();
    OpenDialog();
    app.Tap("fileDialog/=Holiday");
    app.WaitFor("fileDialog/=tall.PNG");
    app.Tap("fileDialogUp");
    app.WaitFor("fileDialog/=Holiday");
    // No arrow key comes first, so this works only if the first row is current as soon as the
    // folder is listed.
    app.Press(Qt::Key_Return);
    app.WaitFor("fileDialog/=tall.PNG");
    // From tall.PNG down to wide.png. The size awaited below, 900 x 600, is that of the second
    // file, so the key did move the selection.
    app.Press(Qt::Key_Down);
    app.Press(Qt::Key_Return);
    WaitForPicture({900, 600});
}

TEST_F(DesktopFileDialog, GoesToAFolderTypedOrPastedAndChoosesAFileSoAndSaysWhereThereIsNeither) {
    OpenDialog();
    app.Type("fileDialogFolder", home.filePath("Pictures/Nowhere"));
    app.Press(Qt::Key_Return);
    EXPECT_EQ(app.Text("fileDialogPathError"), Tr("File Dialog/no_such_path"));
    app.Screenshot("file_dialog_no_such_path");
    // A relative path counts from the folder that is listed, which is still Pictures after the
    // failed entry. Editing the text clears the error before Return is pressed.
    app.Type("fileDialogFolder", "Holiday/");
    EXPECT_EQ(app.Text("fileDialogPathError"), "");
    app.Press(Qt::Key_Return);
    app.WaitFor("fileDialog/=wide.png");
    EXPECT_EQ(app.Text("fileDialogFolder"), home.filePath("Pictures/Holiday"));

    app.Type("fileDialogFolder", "~/Pictures");
    app.Press(Qt::Key_Return);
    app.WaitFor("fileDialog/=Holiday");
    // A file manager may put a file's URL on the clipboard instead of its path. As it names a file
    // and not a folder, it is chosen at once and the dialog closes.
    app.Type("fileDialogFolder", QUrl::fromLocalFile(home.filePath("Pictures/Holiday/wide.png")).toString());
    app.Press(Qt::Key_Return);
    WaitForPicture({900, 600});
    EXPECT_FALSE(app.Shows("fileDialog"));
}

// The first click of a double click on a folder opens it, and its rows come under the pointer before the second.
TEST_F(DesktopFileDialog, OpensNoRowThatMovedUnderThePointer) {
    ASSERT_TRUE(home.mkpath("Pictures/Holiday/Beach"));
    OpenDialog();
    QWindow& window = app.GetWindow();
    // The point is kept because the Holiday row is gone by the second click, which has to land on
    // the same spot.
    const QPoint onHoliday = app.PointOn("fileDialog/=Holiday");
    QTest::mouseClick(&window, Qt::LeftButton, {}, onHoliday);
    app.WaitFor("fileDialog/=Beach");
    // The second click of a double click on the folder, where its first row now lies.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mouseClick(&window, Qt::LeftButton, {}, onHoliday);
    app.Settle();
    // Had the second click opened the row under it, the folder would now be Beach.
    EXPECT_EQ(app.Text("fileDialogFolder"), home.filePath("Pictures/Holiday"));
}

TEST_F(CustomPuzzles, TheGallerysPicturesAreTurnedUprightUnlessMirrored) {
    // Must come before the page is opened, as the permission check on opening goes to the picker
    // that is current then.
    ImagePicker::Current() = &pickers.gallery;
    Gallery& gallery = pickers.gallery;
    OpenPage();
    EXPECT_EQ(gallery.permissionChecks, 1);
    app.Click("addPuzzle");
    EXPECT_EQ(gallery.opened, 1);

    const std::tuple<int, QSize, const char*> cases[] = {{ImagePicker::UPRIGHT, {600, 400}, "RGBY"},
                                                         {ImagePicker::UPSIDE_DOWN, {600, 400}, "YBGR"},
                                                         {ImagePicker::TURNED_LEFT, {400, 600}, "GYRB"},
                                                         {ImagePicker::TURNED_RIGHT, {400, 600}, "BRYG"},
                                                         {ImagePicker::MIRRORED_TURNED_RIGHT, {600, 400}, "RGBY"},
                                                         {ImagePicker::MIRRORED_UPSIDE_DOWN, {600, 400}, "RGBY"}};
    for (const auto& [orientation, size, corners] : cases) {
        // The gallery reports in two steps: the selection puts up the overlay, and the loaded
        // picture takes it down. The pixels come as stored, with the orientation beside them, and
        // the page does the turning. Mirrored ones are expected unchanged.
        gallery.ImageSelected("/gallery/photo.jpg", orientation);
        app.Step();
        EXPECT_TRUE(app.Shows("progressOverlay"));
        gallery.ImageLoaded("/gallery/photo.jpg", Quarters({600, 400}), orientation);
        app.WaitUntil([&] { return !app.Shows("progressOverlay"); }, "the picture");
        EXPECT_TRUE(app.Shows("submitPanel"));
        EXPECT_EQ(Preview().size(), size) << orientation;
        EXPECT_EQ(Corners(Preview()), corners) << orientation;
    }

    gallery.ImageSelected("/gallery/photo.jpg", ImagePicker::UPRIGHT);
    // The gallery's own words are added to the general message. With an empty text, as further
    // down, the overlay just goes away without a dialog.
    gallery.Failed("The gallery is not available");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/unknown_error") + " The gallery is not available");
    gallery.ImageSelected("/gallery/photo.jpg", ImagePicker::UPRIGHT);
    gallery.Failed("");
    app.Settle();
    EXPECT_FALSE(app.Shows("progressOverlay") || app.Shows("dialogLeft"));

    app.Click("customPuzzlesPage/back");
    app.Settle();
    // The page has been left, so these events must have no effect. The 900 x 900 picture would
    // show if they had: the preview checked at the end is still the 600 x 400 one from the last
    // case of the loop.
    gallery.ImageSelected("/gallery/other.jpg", ImagePicker::UPRIGHT);
    gallery.ImageLoaded("/gallery/other.jpg", Quarters({900, 900}), ImagePicker::UPRIGHT);
    app.Settle();
    EXPECT_FALSE(app.Shows("progressOverlay"));
    app.OpenFromMenu("CustomPuzzles");
    EXPECT_EQ(gallery.permissionChecks, 2);
    EXPECT_EQ(Preview().size(), QSize(600, 400));
}

TEST_F(CustomPuzzles, AGuestIsShownTheSamePicture) {
    OpenPage();
    Pick(Save("photo.jpg", WithOrientation(Encoded(Quarters({600, 400}), "JPEG"), 6)));
    app.Type("title", "Turned");
    app.Click("submit");
    app.WaitFor("customPuzzles/tile");
    app.Click("customPuzzles/play");
    app.WaitForPage(Main::Page::Start);
    app.Click("startPage/start");
    app.WaitForPage(Main::Page::Puzzle);

    OtherApp guest({.serviceUrl = server.Url()});
    // Within the lambda, app and Main::instance are the guest's, so the join code has to be handed
    // in as an argument. All findings come back in one string.
    const QString seen = guest.Do(
        [](AppHarness& app, QString code) {
            JoinByCode(app, code);
            const Main& main = *Main::instance;
            // Reads the picture from the guest's own cache, so its pixels are what the service
            // delivered. The turn must already be in them: 600 x 400 with orientation 6 arrives as
            // 400 x 600.
            const QImage picture(ImageCache::CachePath(main.ImagePath(main.puzzleInstance->puzzle_id)));
            return QString("%1, %2 x %3, %4")
                .arg(main.jigsaw->title_text.Text())
                .arg(picture.width())
                .arg(picture.height())
                .arg(Corners(picture));
        },
        Main::instance->puzzleInstance->join_code);
    EXPECT_EQ(seen, "TURNED, 400 x 600, BRYG");
    WaitForMembers(app, 2);
}

TEST_F(CustomPuzzlesOnScript, ListTheUsersOwnNewestFirstFourAndThenEightMore) {
    JsonArray custom;
    // Creation times run from 100 to 600, so the highest id is the newest. Number 3 is removed,
    // and number 7 below would come first by its time but has another creator. That leaves 6, 5,
    // 4, 2 and 1.
    for (int id = 1; id <= 6; ++id) custom.Add(Own(id, id * 100, {{"removed", id == 3}}));
    custom.Add(ScriptedService::Puzzle(7, {{"custom_creator_id", 99}, {"creation_time", 1000}}));
    BootAndOpen(custom);
    EXPECT_THAT(Tiles(), ElementsAre(6, 5, 4, 2));
    app.Screenshot("custom_puzzles_list");
    app.Click("more");
    EXPECT_THAT(Tiles(), ElementsAre(6, 5, 4, 2, 1));
    // Five puzzles are fewer than four and eight more, so one press shows them all and the button
    // has nothing left to do.
    EXPECT_FALSE(app.Shows("more"));

    // Opened from the library, the page returns there, also after a visit to a puzzle's start page.
    app.Click("customPuzzles/tile#1/play");
    app.WaitForPage(Main::Page::Start);
    app.Click("startPage/back");
    app.WaitForPage(Main::Page::CustomPuzzles);
    app.Click("customPuzzlesPage/back");
    app.WaitForPage(Main::Page::Library);
}

TEST_F(CustomPuzzlesOnScript, AFailedUploadKeepsThePictureAndTheTitleForAnotherTry) {
    BootAndOpen({});
    Pick(SavePng("least.png", {400, 400}));
    // A single blank counts as a title: it does not bring up the question for one, and the request
    // further down must carry it untrimmed.
    app.Type("title", " ");
    const std::pair<ScriptedService::Reply, QString> failures[] = {
        {{R"({"success":"true"})", 500}, Tr("Messages/cant_connect_please_check")},
        {{R"({"success":"false","message":"service_busy"})", 503}, Tr("Messages/service_busy")},
        {{""}, Tr("Messages/cant_connect_please_check")},
        {{"<html>"}, Tr("Messages/unknown_error") + " <html>"},
        {{R"({"success":true,"message":"invalid_image"})"}, Tr("Messages/custom_puzzle_image_error")},
    };
    // The status outweighs a body that claims success, as the 500 shows, but an explanation in the
    // body is used even with a 503. After each failure the panel and the title must still be there
    // for the next press.
    for (const auto& [reply, dialog] : failures) {
        service.Answer(UPLOAD, reply);
        app.Click("submit");
        EXPECT_EQ(app.AnswerDialog(), dialog) << reply.body.toStdString();
        EXPECT_TRUE(app.Shows("submitPanel"));
        EXPECT_EQ(app.Text("title"), " ");
    }
    EXPECT_TRUE(Logged("isNetworkError: False, isHttpError: True, result length: 18, result: {\"success\":\"true\"}"));

    // The raw string leaves the outer object open; the puzzle's own text fills it, and the last
    // brace closes it.
    service.Answer(UPLOAD, {QByteArray::fromStdString(R"({"success":"true","puzzle":)" + Own(8, 5).Text() + "}")});
    app.Click("submit");
    app.WaitFor("customPuzzles/tile");
    EXPECT_THAT(Tiles(), ElementsAre(8));

    const QByteArray body = service.RequestsFor(UPLOAD).back().body;
    // Gives -1 for a part that is not in the body, which is how the missing account id is checked
    // below.
    const auto at = [&](const char* part) { return body.indexOf(part); };
    EXPECT_LT(at("name=\"unique_id\""), at("name=\"title\"\r\n\r\n \r\n"));
    EXPECT_LT(at("name=\"title\""), at("name=\"imageUpload\"; filename=\"image.png\"\r\nContent-Type: image/png"));
    EXPECT_EQ(at("account_id"), -1);
    // Cuts from the PNG signature to the end of the request. The closing multipart boundary stays
    // attached, but the decoder stops at the end of the picture.
    const QByteArray png = body.mid(body.indexOf("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(400, 400));
}

TEST_F(CustomPuzzlesOnScript, APalettePictureKeepsItsColoursInTheUploadAndInTheThumbnail) {
    BootAndOpen({});
    service.Answer(UPLOAD, {QByteArray::fromStdString(R"({"success":"true","puzzle":)" + Own(8, 5).Text() + "}")});
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8}) {
        const QString path =
            Save(QString("drawing%1.png").arg(format), Encoded(PaletteDrawing(format, {2400, 1600}), "PNG"));
        // Without this the test could pass on a file that was stored in full colour and prove
        // nothing about palettes.
        ASSERT_EQ(QImageReader(path).imageFormat(), format);

        Pick(path);
        EXPECT_TRUE(LooksGreen(Preview())) << format;
        app.Type("title", "Drawing");
        app.Click("submit");
        // Waits for the panel to close and not for a tile, since in the second round the tile of
        // the first is already there.
        app.WaitUntil([&] { return !app.Shows("submitPanel"); }, "the upload");
        const QByteArray body = service.RequestsFor(UPLOAD).back().body;
        const QImage uploaded = QImage::fromData(body.mid(body.indexOf("\x89PNG")));
        // 1600 * 2000 / 2400 is 1333.3, truncated to 1333.
        EXPECT_EQ(uploaded.size(), QSize(2000, 1333)) << format;
        EXPECT_TRUE(LooksGreen(uploaded)) << format;

        FileThumbnail thumbnail;
        thumbnail.SetPixels(96);
        thumbnail.SetPath(path);
        app.WaitUntil([&] { return thumbnail.HasImage(); }, "the thumbnail");
        // The shorter side gets the 96 pixels and the longer one follows: 2400 * 96 / 1600 = 144.
        EXPECT_EQ(thumbnail.Image().size(), QSize(144, 96)) << format;
        EXPECT_TRUE(LooksGreen(thumbnail.Image())) << format;
    }
}

TEST_F(CustomPuzzlesOnScript, ADeletionThatTheServiceRefusesIsExplained) {
    BootAndOpen(JsonArray().Add(Own(5, 100)));
    const std::pair<ScriptedService::Reply, QString> refusals[] = {
        {{R"({"success":"false","message":"puzzle_not_found"})"}, Tr("Messages/puzzle_not_found")},
        {{R"({"success":"false","message":"not_allowed"})"}, Tr("Messages/error") + " 'not_allowed'"},
        {{"", 502}, Tr("Messages/cant_connect_please_check")},
    };
    for (const auto& [reply, dialog] : refusals) {
        service.Answer(DELETE, reply);
        app.Click("customPuzzles/delete");
        // The first answer confirms the question about deleting; the second dialog, read below, is
        // the refusal. A code without a text of its own, such as not_allowed, is shown as it came.
        app.AnswerDialog();
        EXPECT_EQ(app.AnswerDialog(), dialog);
    }
    // The tile goes only once the service has agreed, so after three refusals it is still there.
    EXPECT_THAT(Tiles(), ElementsAre(5));
    EXPECT_TRUE(service.RequestsFor(DELETE).back().query.endsWith("&puzzle_id=5"));
}
