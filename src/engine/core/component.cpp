#include "engine/core/component.h"

#include "engine/core/log.h"

namespace {

// A destroyed component leaves a gap until the frame's end, since it may go in the middle of an update.
std::vector<Component*> components;

}  // namespace

Component::Component(bool active) : slot(components.size()), active(active) { components.push_back(this); }

Component::~Component() {
    StopTasks();
    components[slot] = nullptr;
}

void Component::SetActive(bool nowActive) {
    if (std::exchange(active, nowActive) == nowActive) return;
    if (active) {
        OnEnable();
    } else {
        StopTasks();
        OnDisable();
    }
}

TaskHandle Component::StartTask(Task task) {
    std::erase_if(tasks, [](const TaskHandle& handle) { return !handle.IsRunning(); });
    TaskHandle handle = tasks.emplace_back(TaskHandle::Adopt(std::move(task)));
    handle.Step();
    return handle;
}

void Component::StopTasks() {
    for (TaskHandle& task : std::exchange(tasks, {})) task.Stop();
}

void Component::UpdateAll() {
    for (size_t i = 0, count = components.size(); i < count; ++i) {
        const auto isActive = [i] { return components[i] && components[i]->active; };
        LogErrorsOf([&] {
            if (isActive() && !std::exchange(components[i]->started, true)) components[i]->OnStart();
            if (isActive()) components[i]->Update();
        });
    }
    std::erase(components, nullptr);
    for (size_t i = 0; i < components.size(); ++i) components[i]->slot = i;
}
