/*
 * Tests the pictures of a workshop's lobby from end to end: they come in by address, from a file
 * or from a phone's gallery, become rows on the host's page and are stored by a real server
 * process. Helpers host or join a workshop through the pages and ask the service for its list, so
 * that the rows on the screen can be compared with what is kept. A second member runs as an
 * OtherApp, steered by functions that capture nothing and get their data as arguments. The
 * remaining tests cover scaling, turning and refused pictures.
 */
#include <gmock/gmock.h>

#include <QScopedValueRollback>
#include <QTest>

#include "app/harness/other_app.h"
#include "engine/platform/image_picker.h"
#include "engine/widgets/picture.h"
#include "net/api.h"
#include "net/relay.h"
#include "pages/custom_pictures.h"
#include "social/image_entry.h"
#include "social/lobby_images.h"
#include "support/server_process.h"
#include "ui/zoom_rect.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Gives the join code.
QString HostWorkshop(AppHarness& app) {
    // The menu is used only once the app is online, since the workshop is created by the service.
    app.WaitUntilOnline();
    app.OpenFromMenu("Workshops");
    app.Click("create");
    app.AnswerDialog();
    app.WaitForPage(Main::Page::Workshop);
    app.Settle();
    return Main::instance->workshop->join_code;
}

// The member's counterpart to HostWorkshop, whose join code it types in. It returns when the
// workshop's page is up and settled, so the caller can use the lobby at once.
void JoinWorkshop(AppHarness& app, const QString& code) {
    app.WaitUntilOnline();
    app.OpenFromMenu("Workshops");
    app.Type("code", code);
    app.Click("codeButton");
    app.WaitForPage(Main::Page::Workshop);
    app.Settle();
}

// Measures the picture itself and not the view, so the size tells which picture the lobby shows. A
// null QImage has the size 0 x 0, so a wait for a size simply goes on until the picture is there.
QSize LobbyPictureSize() { return LobbyImages::instance->lobbyImage->Image().size(); }

// What the service keeps, asked afresh.
QStringList StoredImageUrls(AppHarness& app) {
    // Empty until the reply has come, which keeps "no answer yet" apart from "no pictures stored".
    std::optional<QStringList> urls;
    // The data goes in as parameters because a coroutine keeps copies of those, whereas captures
    // would stay behind in the lambda object. The pointer leads to a local variable, so the
    // function has to wait for the result before it returns.
    const auto ask = [](std::optional<QStringList>* urls, int workshopID) -> Task {
        const ApiReply reply = co_await Api::Get("enter_workshop", {{"workshop_id", workshopID}});
        QStringList found;
        for (const Json& url : reply["workshop"]["image_urls"].Elements()) found.append(url.Text());
        *urls = found;
    };
    Main::instance->StartTask(ask(&urls, Main::instance->workshop->id));
    app.WaitUntil([&] { return urls.has_value(); }, "the workshop");
    return *urls;
}

// As a host who added that many addresses before.
void StoreImageUrls(AppHarness& app, int count) {
    bool stored = false;
    const auto add = [](bool* stored, int workshopID, int count) -> Task {
        // Each request is awaited before the next, so the addresses go in one by one, and the flag
        // is set only after the last reply. The page's own input is not involved.
        for (int n = 0; n < count; ++n) {
            co_await Api::Get("modify_workshop", {{"workshop_id", workshopID},
                                                  {"command", "add_image_url"},
                                                  {"int_val", -1},
                                                  {"string_val", QString("https://example.org/%1.png").arg(n)}});
        }
        *stored = true;
    };
    Main::instance->StartTask(add(&stored, Main::instance->workshop->id, count));
    app.WaitUntil([&] { return stored; }, "the addresses");
}

// The rows on this app's screen, in their order. The service's list can lag behind them, so tests
// compare the two with a wait.
QStringList RowAddresses() {
    QStringList addresses;
    for (const ImageEntry* row : LobbyImages::instance->imagesContent.Rows<ImageEntry>()) addresses.append(row->Url());
    return addresses;
}

bool RowsHaveLoaded(int count) {
    const auto rows = LobbyImages::instance->imagesContent.Rows<ImageEntry>();
    // The count matters: all_of is true for an empty list, so without it a wait could end before
    // any row had been added.
    return std::ssize(rows) == count && std::ranges::all_of(rows, &ImageEntry::FinishLoad);
}

QString WritePicture(const QTemporaryDir& directory, QSize size) {
    const QString path = directory.filePath("picture.png");
    QFile file(path);
    // Throws instead of using a fatal assertion, because those work only in functions that return
    // void. The file is closed when the function returns, so its bytes are written out before
    // anyone reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(TestPicture(size)) < 0) throw std::runtime_error("No file");
    return path;
}

// The desktop's file dialog, opened by the upload button, in the folder given.
void OpenFileDialogIn(AppHarness& app, const QString& folder) {
    app.Click("uploadImage");
    // The dialog is recognised among the page's children by its startFolder property; property()
    // gives an invalid value for a name that an object does not have. It is then pointed at the
    // test's folder.
    for (QObject* child : LobbyImages::instance->children()) {
        if (child->property("startFolder").isValid()) child->setProperty("folder", QUrl::fromLocalFile(folder));
    }
}

void DoubleClick(AppHarness& app, const QString& path) {
    const QPoint point = app.PointOn(path);
    QTest::mouseDClick(&app.GetWindow(), Qt::LeftButton, {}, point);
    app.Step();
}

}  // namespace

TEST(LobbyImages, UploadsAtMostTwoThousandPixelsOnTheLongerSide) {
    // The shorter side shrinks in proportion: 2000 x 2001 gives 2000 * 2000 / 2001, about 1999. It
    // must never reach 0: for 1 x 5000 the exact width would be 0.4, and 1 is expected.
    const std::pair<QSize, QSize> cases[] = {{{4000, 3000}, {2000, 1500}}, {{3000, 4000}, {1500, 2000}},
                                             {{2000, 2000}, {2000, 2000}}, {{2000, 2001}, {1999, 2000}},
                                             {{2001, 2001}, {2000, 2000}}, {{640, 480}, {640, 480}},
                                             {{2001, 1}, {2000, 1}},       {{1, 5000}, {1, 2000}}};
    for (const auto& [size, uploaded] : cases)
        EXPECT_EQ(UploadedImageSize(size), uploaded) << size.width() << " x " << size.height();
}

TEST(LobbyImages, TurnsAGalleryPictureUprightButNotAMirroredOne) {
    // Clockwise quarter turns.
    const std::pair<int, int> cases[] = {{ImagePicker::UPRIGHT, 0},
                                         {ImagePicker::UPSIDE_DOWN, -2},
                                         {ImagePicker::TURNED_LEFT, -1},
                                         {ImagePicker::TURNED_RIGHT, 1},
                                         {ImagePicker::MIRRORED_UPRIGHT, 0},
                                         {ImagePicker::MIRRORED_UPSIDE_DOWN, 0},
                                         {ImagePicker::MIRRORED_TURNED_LEFT, 0},
                                         {ImagePicker::MIRRORED_TURNED_RIGHT, 0}};
    // A negative number is a turn against the clock. Mirrored pictures stay as they are, even
    // those that are also turned.
    for (const auto& [stored, turns] : cases) EXPECT_EQ(QuarterTurnsUpright(stored), turns) << stored;
}

TEST(LobbyImages, APhonesGalleryPictureGoesUpUprightAndItsErrorsAreExplained) {
    // Stands in for a phone's gallery. It only counts how often it is opened; the using lines make
    // the base's calls public here, so the test itself reports the selection, the loaded picture
    // or the failure.
    struct Phone : ImagePicker {
        bool HasGallery() const override { return true; }
        void OpenGallery() override { ++opened; }
        using ImagePicker::Failed;
        using ImagePicker::ImageLoaded;
        using ImagePicker::ImageSelected;
        int opened = 0;
    };
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    Phone phone;
    // Declared after the phone, so the former picker is put back before the phone is destroyed.
    const QScopedValueRollback<ImagePicker*> onPhone(ImagePicker::Current(), &phone);
    HostWorkshop(app);
    app.Click("uploadImage");
    EXPECT_EQ(phone.opened, 1);

    // The selection alone raises the overlay, which then stays until the picture or an error
    // arrives. Here an error does, and its detail is appended to the general message.
    phone.ImageSelected("/gallery/1.jpg", ImagePicker::TURNED_LEFT);
    app.Step();
    EXPECT_TRUE(app.Shows("progressOverlay"));
    phone.Failed("No access");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/unknown_error") + " No access");
    app.Settle();
    EXPECT_FALSE(app.Shows("progressOverlay"));

    // Red on the left and blue on the right, stored as turned left: it goes up turned back, blue on top.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 200; ++y) {
        for (int x = 150; x < 300; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    // The same two steps as on a phone: first the choice, then the decoded picture with the way it
    // is stored.
    phone.ImageSelected("/gallery/2.jpg", ImagePicker::TURNED_LEFT);
    phone.ImageLoaded("/gallery/2.jpg", picture, ImagePicker::TURNED_LEFT);
    app.WaitUntil([] { return RowsHaveLoaded(1); }, "the uploaded picture");
    const QImage uploaded = LobbyImages::instance->imagesContent.Rows<ImageEntry>().at(0)->image->Image();
    // The quarter turn swaps 300 x 200 into 200 x 300. The samples lie well inside the upper and
    // the lower half, and the limit of 200 instead of 255 allows for slight changes of colour on
    // the way.
    EXPECT_EQ(uploaded.size(), QSize(200, 300));
    EXPECT_GT(qBlue(uploaded.pixel(100, 50)), 200);
    EXPECT_GT(qRed(uploaded.pixel(100, 250)), 200);
    EXPECT_FALSE(app.Shows("progressOverlay"));
}

TEST(LobbyImages, TheHostAddsPicturesByAddressAndUploadAndEveryMemberSeesTheChosenOne) {
    ServerProcess server;
    AppHarness host({.serviceUrl = server.Url()});
    OtherApp guest({.serviceUrl = server.Url()});
    const QString code = HostWorkshop(host);
    const auto memberRows = [&] { return host.FindAll("workshopPage/member").size(); };
    // A baseline, so that the wait for the guest does not depend on how many rows a host alone
    // has.
    const auto hostsOwn = memberRows();
    guest.Do([](AppHarness& app, QString code) { JoinWorkshop(app, code); }, code);
    // The banner that tells the host of the guest lies over the foot of the page for a while, as a player would see.
    host.WaitUntil([&] { return memberRows() > hostsOwn; }, "the guest's row");
    host.WaitUntil([&] { return !host.Shows("banner"); }, "the banner to go");
    EXPECT_TRUE(host.Shows("noImages"));
    EXPECT_FALSE(LobbyImages::instance->lobbyImage->HasImage());

    // By address: a picture of the service's own library, 600 x 400.
    const QString address = server.Url() + "images/1.jpg";
    host.Type("imageAddress", address);
    host.Click("imageAddressButton");
    // The field is cleared as soon as the address is taken, before the thumbnail has loaded.
    EXPECT_EQ(host.Text("imageAddress"), "");
    host.WaitUntil([] { return RowsHaveLoaded(1); }, "the thumbnail");
    EXPECT_FALSE(host.Shows("noImages"));

    // By upload, from a file chosen in the file browser: 2400 x 1200 goes up as 2000 x 1000.
    const QTemporaryDir files;
    WritePicture(files, {2400, 1200});
    OpenFileDialogIn(host, files.path());
    host.WaitFor("=picture.png");
    host.Screenshot("lobby_image_browser");
    host.Click("=picture.png");
    host.Click("=Open");
    host.WaitUntil([] { return RowsHaveLoaded(2); }, "the uploaded picture");
    EXPECT_EQ(RowAddresses().size(), 2);
    EXPECT_EQ(RowAddresses().value(0), address);
    // An uploaded picture gets its address from the server, so only the beginning can be known
    // here.
    EXPECT_TRUE(RowAddresses().value(1).startsWith(server.Url() + "lobby/")) << RowAddresses().value(1);
    // Each poll sends a new request, because the upload may show as a row before the service has
    // stored it.
    host.WaitUntil([&] { return StoredImageUrls(host).size() == 2; }, "the service's list");

    // A member cannot choose the lobby's picture.
    guest.Do(
        [](AppHarness& app, QString address) {
            // The guest sends the event straight to the group and bypasses its page, so it is the
            // host's handling that has to turn it down.
            Relay::ToGroup(Main::instance->workshop->id,
                           Relay::Event(RelayedEvent::WORKSHOP_SET_CUR_IMAGE_URL, {{"cur_image_url", address}}));
            app.Advance(1);
        },
        address);
    QElapsedTimer delivery;
    delivery.start();
    // There is no event to wait for when nothing should happen, so the host's app runs on for half
    // a second of real time to let the message arrive.
    host.WaitUntil([&] { return delivery.elapsed() > 500; });
    EXPECT_EQ(Main::instance->workshop->cur_image_url, "");

    // Chosen on the host's screen at once, and on every screen once the event is back.
    host.Click("imageRow#1/select");
    EXPECT_TRUE(host.Shows("imageRow#1/chosen"));
    EXPECT_FALSE(host.Shows("imageRow#0/chosen"));
    host.WaitUntil([] { return LobbyPictureSize() == QSize(2000, 1000); }, "the lobby's picture");
    const QString shown = guest.Do([](AppHarness& app) {
        app.WaitUntil([] { return LobbyPictureSize() == QSize(2000, 1000); }, "the lobby's picture");
        return Main::instance->workshop->cur_image_url;
    });
    EXPECT_EQ(shown, RowAddresses()[1]);
    host.Screenshot("lobby_image_wide");

    // A member zooms and pans it by wheel, keys and mouse, and a double click fits it again.
    const QString moves = guest.Do([](AppHarness& app) {
        ZoomRect& view = *LobbyImages::instance->zoomRect;
        const float fitted = view.CurrentScale();
        const QPointF fittedAt = view.content->position();
        // Collects six readings in one text, as the answer comes back from the other app. In
        // order: the scale after two wheel notches, 1.20; whether the key zoomed out from there;
        // whether the drag moved the picture; the scale after the double click, 1.00; whether the
        // picture is back within half a pixel; and the scale after the pinch.
        QString seen;
        app.Scroll("lobbyImageView", -2);
        seen += QString::number(view.CurrentScale() / fitted, 'f', 2) + ";";
        QTest::keyPress(&app.GetWindow(), Qt::Key_Down);
        app.Advance(0.1);
        QTest::keyRelease(&app.GetWindow(), Qt::Key_Down);
        app.Step();
        seen += QString::number(view.CurrentScale() / fitted < 1.2, 'f', 0) + ";";
        const QPointF start = view.content->position();
        const QPoint middle = app.PointOn("lobbyImageView");
        // A step after each part of the drag lets the app handle press, move and release
        // separately.
        QTest::mousePress(&app.GetWindow(), Qt::LeftButton, {}, middle);
        app.Step();
        QTest::mouseMove(&app.GetWindow(), middle + QPoint(40, 30));
        app.Step();
        QTest::mouseRelease(&app.GetWindow(), Qt::LeftButton, {}, middle + QPoint(40, 30));
        app.Advance(1);
        // The mouse moves by 40, and the picture must have moved by more than that a second after
        // the release.
        seen += QString::number(view.content->position().x() > start.x() + 40) + ";";
        DoubleClick(app, "lobbyImageView");
        seen += QString::number(view.CurrentScale() / fitted, 'f', 2) + ";";
        seen += QString::number(QLineF(view.content->position(), fittedAt).length() < 0.5) + ";";

        // Two fingers spread from 100 to 130 apart.
        QWindow* window = &app.GetWindow();
        // Each statement sends one touch event, as the sequence is committed when the temporary
        // goes at its end. The fingers go down 50 to either side of the middle and move out to 65,
        // so the distance grows from 100 to 130 and the scale from 1.00 to 1.30.
        QTest::touchEvent(window, app.TouchScreen()).press(0, middle - QPoint(50, 0));
        app.Step();
        QTest::touchEvent(window, app.TouchScreen()).stationary(0).press(1, middle + QPoint(50, 0));
        app.Step();
        QTest::touchEvent(window, app.TouchScreen()).move(0, middle - QPoint(65, 0)).move(1, middle + QPoint(65, 0));
        app.Step();
        QTest::touchEvent(window, app.TouchScreen())
            .release(0, middle - QPoint(65, 0))
            .release(1, middle + QPoint(65, 0));
        app.Step();
        seen += QString::number(view.CurrentScale() / fitted, 'f', 2);
        return seen;
    });
    EXPECT_EQ(moves, "1.20;1;1;1.00;1;1.30");

    // On the host's phone, upright: the view fits the picture into its new shape.
    host.Resize({540, 1170});
    host.Settle();
    const ZoomRect& view = *LobbyImages::instance->zoomRect;
    // The picture is twice as wide as high and the window is now upright, so the width is the
    // limit: it fills the view from edge to edge.
    EXPECT_NEAR(view.content->width(), view.width(), 1);
    EXPECT_NEAR(view.content->x(), 0, 1);
    host.Screenshot("lobby_image_upright");

    // Back in the lobby, the rows come from the service's list, with the lobby's picture marked, and an address
    // typed but never added is gone.
    host.Resize({1280, 720});
    host.Type("imageAddress", "http://127.0.0.1/typed-but-not-added.png");
    host.Click("back");
    host.AnswerDialog();
    host.WaitForPage(Main::Page::Workshops);
    host.Settle();
    host.Click("workshopRow/enter");
    host.WaitForPage(Main::Page::Workshop);
    host.WaitUntil([] { return RowsHaveLoaded(2); }, "the thumbnails");
    EXPECT_EQ(host.Text("imageAddress"), "");
    EXPECT_TRUE(host.Shows("imageRow#1/chosen"));
    EXPECT_FALSE(host.Shows("imageRow#0/chosen"));
    host.WaitUntil([] { return LobbyPictureSize() == QSize(2000, 1000); }, "the lobby's picture");

    // Removing a row leaves the lobby's picture as it is.
    host.Click("imageRow#1/delete");
    host.AnswerDialog("dialogLeft");
    EXPECT_THAT(RowAddresses(), ElementsAre(address));
    host.WaitUntil([&] { return StoredImageUrls(host) == QStringList{address}; }, "the removal");
    // Leaves time for a change of the lobby's picture to show, if the removal caused one.
    host.Advance(1);
    EXPECT_EQ(LobbyPictureSize(), QSize(2000, 1000));
}

TEST(LobbyImages, AnAddressWhosePictureDoesNotComeIsDroppedAndNeverStored) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    HostWorkshop(app);
    const QTemporaryDir files;
    app.Click("imageAddressButton");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/enter_image_url"));

    // Neither an address that the service does not know nor a local file is fetched.
    for (const QString& address :
         {server.Url() + "images/99.jpg", QUrl::fromLocalFile(WritePicture(files, {600, 400})).toString()}) {
        app.Type("imageAddress", address);
        app.Click("imageAddressButton");
        // The row appears at once, before it is known whether its picture will come.
        EXPECT_THAT(RowAddresses(), ElementsAre(address));
        // Valid only while the row exists; it must not be used after the dialog below, when the
        // row is gone.
        const ImageEntry* row = LobbyImages::instance->imagesContent.Rows<ImageEntry>().at(0);
        app.WaitUntil([&] { return !row->image->IsLoading(); }, "the attempts");
        // Once loading has stopped, the row is still given time: after 19 seconds no dialog has
        // come up, and after 20.5 there is one to answer.
        app.Advance(19);
        EXPECT_FALSE(Requestor::IsActive());
        app.Advance(1.5);
        EXPECT_EQ(app.AnswerDialog(), Tr("Messages/could_not_load_image")) << address;
        EXPECT_THAT(RowAddresses(), IsEmpty());
        EXPECT_TRUE(app.Shows("noImages"));
    }
    EXPECT_THAT(StoredImageUrls(app), IsEmpty());

    // A chosen file that is no picture is explained.
    QFile file(files.filePath("broken.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("Not a picture") > 0);
    // Closing writes the buffered text to disk before the dialog offers the file.
    file.close();
    OpenFileDialogIn(app, files.path());
    app.WaitFor("=broken.png");
    app.Click("=broken.png");
    app.Click("=Open");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/custom_puzzle_image_error"));
    EXPECT_THAT(RowAddresses(), IsEmpty());
}

TEST(LobbyImages, AFullLobbyIsExplained) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    HostWorkshop(app);
    constexpr int MOST = 500;
    // Fills the list up to the limit by direct requests, so that the address typed next is number
    // 501. The count after it must still be 500.
    StoreImageUrls(app, MOST);
    app.Type("imageAddress", server.Url() + "images/1.jpg");
    app.Click("imageAddressButton");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/too_many_lobby_images"));
    EXPECT_EQ(StoredImageUrls(app).size(), MOST);
}
