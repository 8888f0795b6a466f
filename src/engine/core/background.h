#pragma once

#include <QThreadPool>
#include <chrono>
#include <future>
#include <type_traits>

#include "engine/core/task.h"

// Runs slow, self-contained work (decoding or encoding a picture) on another thread and gives its result in a frame.
// The work may outlive the task that waits for it, so it must capture by value.
template <class Work, class Result = std::invoke_result_t<Work>>
TaskOf<Result> InBackground(Work work) {
    const auto job = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = job->get_future();
    QThreadPool::globalInstance()->start([wanted = std::weak_ptr(job)] {
        if (const auto job = wanted.lock()) (*job)();
    });
    co_await Until([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    co_return result.get();
}
