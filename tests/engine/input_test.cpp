/*
 * Feeds mouse, key and touch events that all arrive before a frame begins, and checks that
 * BeginFrame deals them out over several frames so that none is lost. The input is shared by the
 * process, so both tests reset it first.
 */
#include "engine/world/input.h"

#include <gtest/gtest.h>

TEST(Input, ADragBetweenTwoFramesIsSeenStepByStep) {
    Input::Reset();
    Input::FeedMouseMove({10, 10});
    Input::FeedMouseButton(MouseButton::Left, true);
    Input::FeedMouseMove({50, 10});
    Input::FeedMouseButton(MouseButton::Left, false);

    // The first frame holds the move to (10, 10) and the press, the second the drag of 50 - 10 =
    // 40, the third the release.
    Input::BeginFrame();
    EXPECT_TRUE(Input::Pressed(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 10));
    Input::BeginFrame();
    EXPECT_TRUE(Input::Held(MouseButton::Left));
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(40, 0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::Released(MouseButton::Left));
}

TEST(Input, AQuickShortcutAndAQuickTapAreNotLost) {
    Input::Reset();
    Input::FeedTouch(3, Touch::Phase::Began, {1, 1});
    Input::FeedKey(Qt::Key_Control, true);
    Input::FeedKey(Qt::Key_C, true);
    Input::FeedTouch(3, Touch::Phase::Ended, {1, 1});
    // No event lets go of the keys. The loss of focus does, but not before a frame has seen the
    // shortcut.
    Input::FeedFocusLost();

    Input::BeginFrame();
    EXPECT_TRUE(Input::Held(Qt::Key_Control) && Input::Pressed(Qt::Key_C));
    EXPECT_EQ(Input::Touches().at(0).phase, Touch::Phase::Began);
    Input::BeginFrame();
    EXPECT_TRUE(Input::Released(Qt::Key_Control));
    Input::BeginFrame();
    EXPECT_TRUE(Input::Touches().empty());
}
