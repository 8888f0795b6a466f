/*
 * Drives a ZoomRect with simulated mouse, wheel, key and touch input in an application window and
 * checks where its content ends up. Viewport builds the view from inline QML and gives the tests
 * window coordinates, the content's corner and its shown size. Input takes effect frame by frame:
 * the helpers send an event and then step the application, so expected speeds depend on the frame
 * length. Where a test sets a reference size, the scale limits and the starting corner follow from
 * it. The application must be created before the Viewport and outlive it, as the view lives in its
 * window.
 */
#include <gmock/gmock.h>

#include <QTest>

#include "app/harness/app_harness.h"
#include "ui/zoom_rect.h"

namespace {

// A view of 800 x 600 at (100, 50) in the window, with both scroll bars and a panel over its right quarter.
class Viewport {
public:
    explicit Viewport(AppHarness& app) : app(app) {
        QQmlComponent component(qmlEngine(Main::instance));
        component.setData(R"(
            import Interlock
            import QtQuick
            ZoomRect {
                x: 100; y: 50; width: 800; height: 600; z: 1000
                content: picture
                excludedAreas: [panel]
                horizontalScrollbar: hBar
                verticalScrollbar: vBar
                Item { id: picture }
                ScrollBar { id: hBar; orientation: Qt.Horizontal; width: 800; height: 14; anchors.bottom: parent.bottom }
                ScrollBar { id: vBar; orientation: Qt.Vertical; height: 600; anchors.right: parent.right }
                Rectangle { id: panel; objectName: "panel"; x: 600; width: 200; height: 600 }
            })",
                          {});
        // The cast gives null both when the QML fails to load and when its root is no ZoomRect.
        // The throw then leaves an unfinished constructor, so the destructor does not run.
        view = qobject_cast<ZoomRect*>(component.create());
        if (!view) throw std::runtime_error(component.errorString().toStdString());
        // This sets the visual parent only and hands over no ownership, which is why the
        // destructor deletes the view.
        view->setParentItem(app.GetWindow().contentItem());
        app.Step();
    }
    ~Viewport() { delete view; }

    QQuickItem* Content() const { return view->content; }
    QPointF Corner() const { return Content()->position(); }
    // One zoom mode changes the item's size and the other its scale; the product holds for both.
    QSizeF Shown() const { return Content()->size() * Content()->scale(); }
    // In the window, from the view's top left.
    static QPoint At(int x, int y) { return {100 + x, 50 + y}; }

    // Leaves the button down, so that a test can look at the content in mid-drag before it calls
    // Release. Multiplying before dividing makes the last move land exactly on the target: from x
    // = 300 to 260 in 4 steps the pointer is at 290, 280, 270 and 260.
    void Drag(QPoint from, QPoint to, int steps) {
        QTest::mousePress(&app.GetWindow(), Qt::LeftButton, {}, from);
        app.Step();
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(&app.GetWindow(), from + (to - from) * step / steps);
            app.Step();
        }
    }
    void Release(QPoint at) {
        QTest::mouseRelease(&app.GetWindow(), Qt::LeftButton, {}, at);
        app.Step();
    }

    AppHarness& app;
    ZoomRect* view;
};

}  // namespace

TEST(ZoomRect, FitsTheContentAndCentresItByDefault) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({1001, 801});
    // The limits are 600 / (801 - 1) = 0.75, the smaller ratio of the two axes (800 / 1000 is
    // 0.8), and 1.5 times that.
    EXPECT_FLOAT_EQ(viewport.view->MinContentScale(), 0.75f);
    EXPECT_FLOAT_EQ(viewport.view->MaxContentScale(), 1.125f);
    viewport.view->SetToDefaultView();
    EXPECT_EQ(viewport.Shown(), QSizeF(750.75, 600.75));
    // Half of what the content leaves free: (800 - 750.75) / 2 = 24.625 and (600 - 600.75) / 2 =
    // -0.375.
    EXPECT_NEAR(viewport.Corner().x(), 24.625, 1e-3);
    EXPECT_NEAR(viewport.Corner().y(), -0.375, 1e-3);
    EXPECT_FALSE(viewport.view->IsViewOutOfBounds());

    // A zoom at the limit, then a smaller reference size whose maximum lies below: the scale comes down to it around
    // the view's centre, so the point there stays.
    viewport.view->ResizeContentAroundRectCenter(1.125f * glm::vec2(1001, 801));
    const QPointF centre = viewport.Content()->mapFromItem(viewport.view, QPointF(400, 300));
    viewport.view->SetContentRefSize({2001, 1601});
    EXPECT_FLOAT_EQ(viewport.view->CurrentScale(), viewport.view->MaxContentScale());
    const QPointF centreNow = viewport.Content()->mapFromItem(viewport.view, QPointF(400, 300));
    // Compared as fractions of the content's size, because its own coordinates change when it is
    // resized.
    EXPECT_NEAR(centreNow.x() / viewport.Shown().width(), centre.x() / (1.125 * 1001), 1e-4);
    EXPECT_NEAR(centreNow.y() / viewport.Shown().height(), centre.y() / (1.125 * 801), 1e-4);
}

TEST(ZoomRect, ZoomsByScaleAsWellAsBySize) {
    for (const auto mode : {ZoomRect::ZoomMode::Resize, ZoomRect::ZoomMode::Scale}) {
        AppHarness app;
        Viewport viewport(app);
        int resizes = 0;
        QObject::connect(viewport.view, &ZoomRect::resized, [&] { ++resizes; });
        viewport.view->zoomMode = mode;
        // Scaling leaves the item's own size alone, so it needs one beforehand; an empty Item is 0
        // x 0 and would show nothing to measure.
        if (mode == ZoomRect::ZoomMode::Scale) viewport.Content()->setSize({1001, 801});
        viewport.view->SetContentRefSize({1001, 801});
        viewport.view->SetToDefaultView();
        EXPECT_NEAR(viewport.Shown().width(), 750.75, 1e-3);
        EXPECT_NEAR(viewport.Corner().x(), 24.625, 1e-3);
        EXPECT_FLOAT_EQ(viewport.view->CurrentScale(), 0.75f);
        EXPECT_EQ(resizes > 0, mode == ZoomRect::ZoomMode::Resize);

        const QPointF start = viewport.Corner();
        viewport.Drag(Viewport::At(300, 300), Viewport::At(260, 290), 4);
        // The content follows the pointer in window units in both modes, although it is shown at a
        // scale of 0.75.
        EXPECT_NEAR(viewport.Corner().x(), start.x() - 40, 0.5);
        EXPECT_NEAR(viewport.Corner().y(), start.y() - 10, 0.5);
        viewport.Release(Viewport::At(260, 290));
    }
}

TEST(ZoomRect, KeepsItsContentUntilAnEdgeCrossesTheCentreAndShowsThatOnItsScrollBars) {
    // The view grows to 1000 x 800 at (100, 50) below and so reaches to (1100, 850) in the window.
    AppHarness app({.size = {1280, 900}});
    Viewport viewport(app);
    viewport.view->setSize({1000, 800});
    viewport.view->ResolutionChanged();
    viewport.view->ResizeContentAroundRectCenter({2000, 1600});
    QQuickItem* hBar = viewport.view->horizontalScrollbar;
    QQuickItem* vBar = viewport.view->verticalScrollbar;
    struct Case {
        double x, y;
        bool outside;
        double hPosition, vPosition;
    };
    // The view's centre is (500, 400). A left edge on it is still inside, but a right edge on it
    // (-1500 + 2000 = 500) is already outside. A bar's range is the content's travel plus the
    // view, 2000 + 1000 = 3000, so its position is (500 - x) / 3000: x = 0 gives 1/6 and x = -1499
    // about 2/3. Vertically it is (400 - y) / 2400.
    const Case cases[] = {
        {500, 400, false, 0, 0},      {-1499, -1199, false, 2.0 / 3, 2.0 / 3}, {-1500, 0, true, 2.0 / 3, 1.0 / 6},
        {500.5, 0, true, 0, 1.0 / 6}, {0, -1200, true, 0.5 / 3, 2.0 / 3},      {0, 400.5, true, 0.5 / 3, 0}};
    for (const auto& [x, y, outside, hPosition, vPosition] : cases) {
        // The test moves the item directly, so it tells the view by hand before it reads the
        // bounds and bars.
        viewport.Content()->setPosition({x, y});
        viewport.view->ContentPositionChanged();
        EXPECT_EQ(viewport.view->IsViewOutOfBounds(), outside) << x << ", " << y;
        EXPECT_NEAR(hBar->property("position").toDouble(), hPosition, 1e-3) << x;
        EXPECT_NEAR(vBar->property("position").toDouble(), vPosition, 1e-3) << y;
    }
    // At the left limit the bar's position is 0 and its handle covers the first 1000 / 3000 of it.
    // The middle of the handle, where the drag below takes hold, is thus at 1/6 of the width.
    viewport.Content()->setPosition({500, 0});
    viewport.view->ContentPositionChanged();
    EXPECT_NEAR(hBar->property("size").toDouble(), 1.0 / 3, 1e-6);

    // Dragging a bar's handle moves the content, and only so: the horizontal one to its far end, x = 500 - 2000.
    const QPointF handle = hBar->mapToScene({hBar->width() / 6, hBar->height() / 2});
    QTest::mousePress(&app.GetWindow(), Qt::LeftButton, {}, handle.toPoint());
    app.Step();
    // The handle can travel 2/3 of the bar's 800, about 533, so these 900 units push it against
    // the end, where it has to stop.
    for (int step = 1; step <= 9; ++step) {
        QTest::mouseMove(&app.GetWindow(), (handle + QPointF(100 * step, 0)).toPoint());
        app.Step();
    }
    QTest::mouseRelease(&app.GetWindow(), Qt::LeftButton, {}, (handle + QPointF(900, 0)).toPoint());
    app.Step();
    EXPECT_NEAR(viewport.Corner().x(), -1500, 1e-3);
}

TEST(ZoomRect, FollowsADragThenGlidesForHalfASecondAtMost) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({1001, 801});
    viewport.view->SetToDefaultView();
    const QPointF start = viewport.Corner();

    // Each move covers 10 units in a frame of 1/40 s, which makes 400 units a second to the left.
    viewport.Drag(Viewport::At(300, 300), Viewport::At(260, 290), 4);
    const QPointF dragged = viewport.Corner();
    EXPECT_NEAR(dragged.x(), start.x() - 40, 0.5);
    EXPECT_NEAR(dragged.y(), start.y() - 10, 0.5);
    viewport.Release(Viewport::At(260, 290));
    app.Advance(0.2);
    EXPECT_LT(viewport.Corner().x(), dragged.x() - 20);
    app.Advance(0.4);
    // At 400 units a second, a glide whose speed falls from half that to nothing in 0.5 s covers about 50 units;
    // in frames of 1/40 s, the first of which comes after the last movement, 47.5.
    const double glided = dragged.x() - viewport.Corner().x();
    // Twenty frames of 5 units times 1 - k / 20, for k from 1 to 20, add up to 5 * 9.5 = 47.5.
    EXPECT_NEAR(glided, 47.5, 1);
    app.Advance(1);
    EXPECT_NEAR(dragged.x() - viewport.Corner().x(), glided, 1e-3);

    // Held still for half a second before the release, it stays where it was let go.
    viewport.Drag(Viewport::At(300, 300), Viewport::At(340, 300), 4);
    app.Advance(0.5);
    viewport.Release(Viewport::At(340, 300));
    const QPointF stopped = viewport.Corner();
    app.Advance(0.5);
    EXPECT_EQ(viewport.Corner(), stopped);
}

TEST(ZoomRect, SpringsBackFromPastItsBoundsAndResistsBeingPulledFurther) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({1001, 801});
    viewport.view->SetToDefaultView();
    // Its left edge may move to the view's centre, 400 - 24.6 to the right; the pointer goes 300 further.
    viewport.Drag(Viewport::At(100, 300), Viewport::At(875, 300), 20);
    const double pulled = viewport.Corner().x() - 400;
    EXPECT_GT(pulled, 20);
    // Without resistance the corner would reach 24.625 + 775 = 799.625, which is 399.625 past the
    // limit. Less than 0.7 of that, about 280, may remain.
    EXPECT_LT(pulled, 0.7 * (875 - 100 - 400 + 24.625));
    viewport.Release(Viewport::At(875, 300));
    // The checks after the loop need this: had the content been inside its bounds, the vector
    // would be empty and front() and back() undefined.
    ASSERT_TRUE(viewport.view->IsViewOutOfBounds());

    double previous = viewport.Corner().x();
    std::vector<double> steps;
    // The cap on the frames turns content that never comes back into a failure instead of an
    // endless loop.
    while (viewport.view->IsViewOutOfBounds() && steps.size() < 400) {
        app.Step();
        steps.push_back(previous - viewport.Corner().x());
        previous = viewport.Corner().x();
    }
    EXPECT_FALSE(viewport.view->IsViewOutOfBounds());
    // The spring brings the content only just inside the limit, not back to the middle.
    EXPECT_LE(viewport.Corner().x(), 400);
    EXPECT_GT(viewport.Corner().x(), 390);
    // Ever slower: a step of the overshoot / 150 of 1000 units a second, plus 0.1.
    EXPECT_GT(steps.front(), steps.back());
    // From an overshoot of 150 on the speed is capped, and a frame of 1/40 s moves 25.1 units; at
    // 30 it would be 5.1. The constant 0.1 lets the return end, as a step proportional to the
    // overshoot alone would shrink without reaching the limit.
    EXPECT_NEAR(steps.front(), std::min(1.0, pulled / 150) * 1000 * AppHarness::FRAME + 0.1, 0.5);
    EXPECT_GE(steps.back(), 0.1);
}

TEST(ZoomRect, ZoomsByWheelAndKeysAroundTheViewsCentre) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({801, 601});
    viewport.view->SetToDefaultView();
    ZoomRect& view = *viewport.view;
    // Qt counts 120 units of angle delta for a notch of a common mouse wheel.
    const auto wheel = [&](QPoint at, int notches) {
        QWheelEvent event(at, app.GetWindow().mapToGlobal(at), {}, QPoint(0, 120 * notches), {}, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&app.GetWindow(), &event);
        app.Step();
    };

    wheel(Viewport::At(300, 300), 2);
    // The reference size fits at scale 1, and each notch adds a tenth. Compounding would give 1.1
    // * 1.1 = 1.21 and fail.
    EXPECT_FLOAT_EQ(view.CurrentScale(), 1.2f);
    // The pointer was at x = 300, yet the content's middle stays at the view's centre, x = 400.
    EXPECT_NEAR(viewport.Content()->mapFromItem(&view, {400, 300}).x() / viewport.Shown().width(), 0.5, 1e-4);
    wheel(Viewport::At(300, 300), 10);
    EXPECT_FLOAT_EQ(view.CurrentScale(), 1.5f);
    wheel(Viewport::At(700, 300), -1);  // Over the panel, which it would scroll.
    EXPECT_FLOAT_EQ(view.CurrentScale(), 1.5f);

    QTest::keyPress(&app.GetWindow(), Qt::Key_Down);
    app.Advance(0.2);
    const float lowered = view.CurrentScale();
    // The bound is 1.5 * 0.7 * 1.1 = 1.155, a tenth above a fall of 1.5 times the scale per
    // second. The scale must also stay above the minimum of 1, or it could not fall further below.
    EXPECT_LT(lowered, 1.5f * (1 - 0.2f * 1.5f) * 1.1f);
    EXPECT_GT(lowered, 1.0f);
    QTest::keyPress(&app.GetWindow(), Qt::Key_Up);  // With "down" still held: it goes on down.
    // Five notches up would add 0.5, so the lower scale afterwards shows that the wheel has no
    // effect while a key zooms.
    wheel(Viewport::At(300, 300), 5);
    app.Advance(0.2);
    EXPECT_LT(view.CurrentScale(), lowered);
    // "Up" is still held and takes over from here without a new press.
    QTest::keyRelease(&app.GetWindow(), Qt::Key_Down);
    const float held = view.CurrentScale();
    wheel(Viewport::At(300, 300), -5);  // Ignored while "up" is held.
    EXPECT_GT(view.CurrentScale(), held);
    app.Advance(2);
    QTest::keyRelease(&app.GetWindow(), Qt::Key_Up);
    EXPECT_FLOAT_EQ(view.CurrentScale(), view.MaxContentScale());
}

TEST(ZoomRect, PinchesWithTwoFingersWithinItsScaleBounds) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({801, 601});
    viewport.view->SetToDefaultView();
    ZoomRect& view = *viewport.view;
    QWindow* window = &app.GetWindow();
    // Puts two fingers at equal distances on both sides of (300, 300). The first press gets a
    // frame of its own, and the second finger then joins it. Each touch sequence sends its points
    // when the statement ends, so chained points arrive in one event.
    const auto fingers = [&](int spread, bool press = false) {
        const QPoint a = Viewport::At(300 - spread, 300), b = Viewport::At(300 + spread, 300);
        if (press) {
            QTest::touchEvent(window, app.TouchScreen()).press(0, a);
            app.Step();
            QTest::touchEvent(window, app.TouchScreen()).stationary(0).press(1, b);
        } else {
            QTest::touchEvent(window, app.TouchScreen()).move(0, a).move(1, b);
        }
        app.Step();
    };

    fingers(100, true);
    EXPECT_EQ(view.Panning(), ZoomRect::PanningType::TWO_TOUCH);
    fingers(110);
    // The scale follows the ratio of the finger distances, 220 / 200.
    EXPECT_NEAR(view.CurrentScale(), 1.1f, 1e-4);
    // The content point between the fingers stays between them.
    const QPointF between = viewport.Content()->mapFromItem(&view, {300, 300});
    fingers(125);
    EXPECT_NEAR(view.CurrentScale(), 1.25f, 1e-4);
    const QPointF betweenNow = viewport.Content()->mapFromItem(&view, {300, 300});
    // The content's coordinates grow with its scale, so each is divided by the scale at which it
    // was read.
    EXPECT_NEAR(betweenNow.x() / 1.25, between.x() / 1.1, 0.5);
    fingers(400);
    EXPECT_FLOAT_EQ(view.CurrentScale(), 1.5f);
    // The scale is still measured from the first spread, 140 / 100, and not from the limit it was
    // held at: 1.5 * 140 / 400 would end at the minimum.
    fingers(140);
    EXPECT_NEAR(view.CurrentScale(), 1.4f, 1e-4);

    // One finger lifts: the other drags on from where it is.
    QTest::touchEvent(window, app.TouchScreen()).release(1, Viewport::At(440, 300)).stationary(0);
    app.Step();
    EXPECT_EQ(view.Panning(), ZoomRect::PanningType::ONE_TOUCH);
    const QPointF before = viewport.Corner();
    QTest::touchEvent(window, app.TouchScreen()).move(0, Viewport::At(160 + 30, 320));
    app.Step();
    EXPECT_NEAR(viewport.Corner().x() - before.x(), 30, 0.5);
    EXPECT_NEAR(viewport.Corner().y() - before.y(), 20, 0.5);
    QTest::touchEvent(window, app.TouchScreen()).release(0, Viewport::At(190, 320));
    app.Step();
    EXPECT_EQ(view.Panning(), ZoomRect::PanningType::NONE);
}

TEST(ZoomRect, StartsNothingOnAPanelThatLiesOverIt) {
    AppHarness app;
    Viewport viewport(app);
    viewport.view->SetContentRefSize({1001, 801});
    viewport.view->SetToDefaultView();
    const QPointF start = viewport.Corner();
    // The press decides: it lands on the panel, which starts at x = 600, and moving off it to 500
    // must not start a drag.
    viewport.Drag(Viewport::At(700, 300), Viewport::At(500, 300), 4);
    viewport.Release(Viewport::At(500, 300));
    EXPECT_EQ(viewport.Corner(), start);

    viewport.Drag(Viewport::At(1000, 300), Viewport::At(500, 300), 4);  // Outside the view.
    viewport.Release(Viewport::At(500, 300));
    EXPECT_EQ(viewport.Corner(), start);

    // Nor on a control that lies over it, such as a dialog's button.
    QQmlComponent cover(qmlEngine(Main::instance));
    // The button covers x 100 to 300 and y 450 to 650 in the window, above the view's z of 1000.
    // The press below, (50, 500) in the view, is (150, 550) there and hits it.
    cover.setData("import QtQuick; MouseArea { x: 100; y: 450; width: 200; height: 200; z: 2000 }", {});
    const std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem*>(cover.create()));
    button->setParentItem(app.GetWindow().contentItem());
    viewport.Drag(Viewport::At(50, 500), Viewport::At(300, 500), 4);
    viewport.Release(Viewport::At(300, 500));
    EXPECT_EQ(viewport.Corner(), start);

    // The first drag again, now with the panel hidden: it works, so an excluded area counts only
    // while it is visible.
    app.Find("panel")->setVisible(false);
    viewport.Drag(Viewport::At(700, 300), Viewport::At(500, 300), 4);
    EXPECT_NEAR(viewport.Corner().x(), start.x() - 200, 0.5);
    viewport.Release(Viewport::At(500, 300));
}
