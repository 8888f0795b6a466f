#pragma once

#include <vector>

#include "engine/core/task.h"

// Something that lives in the scene: while it is active it is updated once a frame, and it owns the tasks it starts.
class Component {
public:
    // A component that starts active is updated from the next frame on, without a call of OnEnable.
    explicit Component(bool active = true);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    bool IsActive() const { return active; }
    // Deactivating ends the component's tasks.
    void SetActive(bool active);

    // Runs the task's first step at once. An error in a task is logged and ends that task alone.
    TaskHandle StartTask(Task task);
    // Call this first in a destructor if the tasks' own destructors use the derived class's members.
    void StopTasks();

    // Updates the active components in the order of their creation.
    static void UpdateAll();
    // These reach every component, active or not.
    static void PauseAll(bool paused);
    static void QuitAll();

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, just before the first Update.
    virtual void OnStart() {}
    virtual void Update() {}
    // The system suspends the app, or lets it go on.
    virtual void OnPause(bool /*paused*/) {}
    // The last call before the scene is destroyed. No frame follows.
    virtual void OnQuit() {}

private:
    std::vector<TaskHandle> tasks;
    size_t slot;
    bool active;
    bool started = false;
};
