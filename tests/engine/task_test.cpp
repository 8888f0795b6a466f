/*
 * Runs coroutine tasks on a component by stepping Frame::Run and compares the trace they append
 * to. Ask writes on starting, after Answer returns and, through its scope guard, on leaving, so
 * the trace shows how far it came and that it was torn down.
 */
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "support/captured_log.h"

namespace {

TaskOf<int> Answer(double delay) {
    co_await Seconds(delay);
    if (delay > 1) throw std::runtime_error("too slow");
    co_return 42;
}

Task Ask(double delay, std::string* trace) {
    const auto cleanUp = qScopeGuard([trace] { *trace += "end;"; });
    *trace += "start;";
    const int answer = co_await Answer(delay);
    *trace += std::to_string(answer) + ";";
}

Task HideOwner(Component* owner, std::string* trace) {
    co_await NextFrame();
    owner->SetActive(false);
    *trace += "hidden;";
    co_await NextFrame();
    *trace += "resumed;";
}

}  // namespace

TEST(Tasks, StartAtOnceAndWaitOnTheGameClock) {
    Component component;
    std::string trace;
    component.StartTask(Ask(0.5, &trace));
    Clock::AdvanceWhileSuspended(100);
    // Four frames make 0.4 of the 0.5 awaited and the fifth completes it; the 100 passed while
    // suspended must not count.
    for (int i = 0; i < 4; ++i) Frame::Run(0.1);
    EXPECT_EQ(trace, "start;");
    Frame::Run(0.1);
    EXPECT_EQ(trace, "start;42;end;");
}

TEST(Tasks, EndWithTheirComponentEvenFromWithin) {
    Component hidden;
    auto destroyed = std::make_unique<Component>();
    std::string trace;
    destroyed->StartTask(Ask(1, &trace));
    destroyed.reset();
    hidden.StartTask(HideOwner(&hidden, &trace));
    // The first frame hides the owner, so the second must not resume the task.
    for (int i = 0; i < 3; ++i) Frame::Run(1);
    EXPECT_EQ(trace, "start;end;hidden;");
}

TEST(Tasks, AnErrorIsLoggedAndEndsThatTaskAlone) {
    CapturedLog log;
    Component component;
    std::string failing, sound;
    component.StartTask(Ask(2, &failing));
    component.StartTask(Ask(1, &sound));
    // One frame covers both delays, but only 2 exceeds Answer's limit of 1 and throws.
    Frame::Run(2);
    EXPECT_EQ(failing, "start;end;");
    EXPECT_EQ(sound, "start;42;end;");
    EXPECT_TRUE(log.Contains("Exception: too slow"));
}
