// Work that waits is a coroutine, resumed at most once a frame on the main thread. It does nothing until a component
// starts it or another task awaits it. Ending a task destroys its frame, so what it holds is released by destructors.
//
// Take arguments by value, and never make a capturing lambda a coroutine: both would dangle after the first wait.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace detail {

struct PromiseBase {
    struct ResumeCaller : std::suspend_always {
        std::coroutine_handle<> caller;
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return caller; }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ResumeCaller final_suspend() noexcept { return {{}, caller}; }
    void unhandled_exception() { error = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;
};

template <class T>
struct PromiseResult {
    void return_value(T value) { result.emplace(std::move(value)); }
    T Take() { return std::move(*result); }

    std::optional<T> result;
};

template <>
struct PromiseResult<void> {
    void return_void() {}
    void Take() {}
};

struct RunningTask;

}  // namespace detail

// A task with a result, which co_await gives. Its error is thrown in the task that awaits it.
template <class T>
class [[nodiscard]] TaskOf {
public:
    struct promise_type : detail::PromiseBase, detail::PromiseResult<T> {
        TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    TaskOf(TaskOf&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    ~TaskOf() {
        if (frame) frame.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        frame.promise().caller = caller;
        return frame;
    }
    T await_resume() {
        if (frame.promise().error) std::rethrow_exception(frame.promise().error);
        return frame.promise().Take();
    }

private:
    friend struct detail::RunningTask;

    explicit TaskOf(std::coroutine_handle<promise_type> frame) : frame(frame) {}

    std::coroutine_handle<promise_type> frame;
};

using Task = TaskOf<void>;

// Waits until the condition holds, looking now and then once a frame.
class [[nodiscard]] Until {
public:
    explicit Until(std::function<bool()> condition) : condition(std::move(condition)) {}

    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const {}

private:
    std::function<bool()> condition;
};

// Each of these waits at least until the next frame.
Until NextFrame();
Until Seconds(double seconds);  // On the game clock.
Until RealSeconds(double seconds);

// Refers to a started task without owning it.
class TaskHandle {
public:
    TaskHandle() = default;

    bool IsRunning() const;
    // A task that is stopped from within itself goes on until it next waits.
    void Stop();

private:
    friend class Component;

    explicit TaskHandle(const std::shared_ptr<detail::RunningTask>& task) : task(task) {}
    static TaskHandle Adopt(Task task);
    void Step();

    std::weak_ptr<detail::RunningTask> task;
};

// Resumes every task whose wait is over, in the order in which they were started.
void ResumeTasks();
