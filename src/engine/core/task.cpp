/*
 * Keeps the started tasks in a list and resumes those whose condition holds. Step runs a task up
 * to its next wait, where Until stores the coroutine to resume and the condition to check. A task
 * that finishes or is stopped loses its frame at once, or when its step ends, and leaves the list
 * at the end of ResumeTasks.
 */
#include "engine/core/task.h"

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"

struct detail::RunningTask {
    // Tasks start suspended, so the first step resumes the outermost frame.
    explicit RunningTask(Task started) : task(std::move(started)), waiting(task->frame) {}

    void Step();
    void Stop();

    std::optional<Task> task;
    std::coroutine_handle<> waiting;  // The innermost awaited task.
    std::function<bool()> mayResume;
    bool stepping = false;
    bool stopped = false;
};

namespace {

using detail::RunningTask;

// Sums of frame times fall a hair short of the round figure that they stand for.
constexpr double CLOCK_TOLERANCE = 1e-9;

std::vector<std::shared_ptr<RunningTask>> runningTasks;
RunningTask* currentTask = nullptr;

Until UntilClockAdvances(double (*clock)(), double seconds) {
    // The frame count makes even Seconds(0) wait for another frame. Seconds(2) begun at 10 is over
    // once the clock reaches 12, less the tolerance.
    return Until([clock, end = clock() + seconds - CLOCK_TOLERANCE, frame = Clock::FrameCount()] {
        return Clock::FrameCount() > frame && clock() >= end;
    });
}

}  // namespace

void RunningTask::Step() {
    // Steps can nest when a running task starts another, so the outer one is put back afterwards.
    RunningTask* const outer = std::exchange(currentTask, this);
    stepping = true;
    waiting.resume();
    stepping = false;
    currentTask = outer;

    const bool finished = task->frame.done();
    // Rethrows what the task threw, so that it is logged and does not end the frame loop.
    if (finished) LogErrorsOf([&] { task->await_resume(); });
    if (finished || stopped) Stop();
}

void RunningTask::Stop() {
    stopped = true;
    // A frame must not be destroyed while it runs; Step calls Stop again once the coroutine has
    // suspended.
    if (stepping) return;
    mayResume = nullptr;
    // Moved out first, because the destructors in the frame may stop this task again.
    const auto ending = std::move(task);
    task.reset();
}

void Until::await_suspend(std::coroutine_handle<> waiting) {
    currentTask->waiting = waiting;
    currentTask->mayResume = std::move(condition);
}

Until NextFrame() { return Seconds(0); }
Until Seconds(double seconds) { return UntilClockAdvances(Clock::Game, seconds); }
Until RealSeconds(double seconds) { return UntilClockAdvances(Clock::Real, seconds); }

TaskHandle TaskHandle::Adopt(Task task) {
    return TaskHandle(runningTasks.emplace_back(std::make_shared<RunningTask>(std::move(task))));
}

void TaskHandle::Step() { task.lock()->Step(); }

bool TaskHandle::IsRunning() const {
    const auto running = task.lock();
    return running && !running->stopped;
}

void TaskHandle::Stop() {
    if (const auto running = task.lock()) running->Stop();
}

void ResumeTasks() {
    // The count is taken beforehand, so tasks started during this pass wait for the next. Indexes
    // stay valid when the list grows, as iterators would not.
    for (size_t i = 0, count = runningTasks.size(); i < count; ++i) {
        RunningTask& task = *runningTasks[i];
        if (!task.stopped && task.mayResume()) task.Step();
    }
    std::erase_if(runningTasks, [](const auto& task) { return task->stopped; });
}
