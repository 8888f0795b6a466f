#pragma once

#include <QQmlEngine>
#include <QTranslator>
#include <memory>

#include "engine/platform/window.h"
#include "net/handle_input_events.h"
#include "net/network.h"

// Makes the directory the home of the app's files, and opens the log and the preferences there.
bool OpenDataDirectory(const QString& path);

// The window with the whole scene loaded into it.
class Scene {
public:
    // Throws if the scene cannot be loaded.
    Scene();
    // Tells every component that the app quits.
    ~Scene();

    // Runs Main's start task. The window has its size by now.
    void Start();

    Window window;

private:
    // Answers the scene's qsTrId("Group/key") from the table of terms.
    class TermTranslator : public QTranslator {
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* term, const char*, int) const override;
    };

    Network network;
    HandleInputEvents inputEvents;
    TermTranslator translator;
    QQmlEngine engine;
    std::unique_ptr<class Main> main;
};
