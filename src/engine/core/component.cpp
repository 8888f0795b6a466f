/*
 * Keeps the components in one list in the order of their creation and walks it to update, pause or
 * quit them. Each knows its slot, so a destructor can blank its entry without moving the others;
 * UpdateAll closes the gaps after its walk and renumbers the slots.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"

namespace {

// A destroyed component leaves a gap until the frame's end, since it may go in the middle of an update.
std::vector<Component*> components;

void ForEachComponent(auto action) {
    // The count is taken beforehand, so components created during the walk wait for the next one.
    // Indices stay valid when such a creation makes the vector reallocate.
    for (size_t i = 0, count = components.size(); i < count; ++i) {
        if (components[i]) LogErrorsOf([&] { action(*components[i]); });
    }
}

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
    // Listed before its first step, so that StopTasks reaches it even from within that step. The
    // handle is a copy, because a step that starts another task may move the vector's elements.
    TaskHandle handle = tasks.emplace_back(TaskHandle::Adopt(std::move(task)));
    handle.Step();
    return handle;
}

void Component::StopTasks() {
    for (TaskHandle& task : std::exchange(tasks, {})) task.Stop();
}

void Component::UpdateAll() {
    ForEachComponent([](Component& component) {
        if (component.active && !std::exchange(component.started, true)) component.OnStart();
        // Asked again, because OnStart may have deactivated the component.
        if (component.active) component.Update();
    });
    std::erase(components, nullptr);
    for (size_t i = 0; i < components.size(); ++i) components[i]->slot = i;
}

void Component::PauseAll(bool paused) {
    ForEachComponent([paused](Component& component) { component.OnPause(paused); });
}

void Component::QuitAll() {
    ForEachComponent([](Component& component) { component.OnQuit(); });
    ForEachComponent([](Component& component) { component.StopTasks(); });
}
