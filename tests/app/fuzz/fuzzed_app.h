// The real app for a fuzzer: offscreen, on a stepped clock, in a network of its own. Whatever Qt warns of while an
// input is handled (a binding that fails on an odd value, say) is a fault like a crash.
#pragma once

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "app/fuzz/own_network.h"
#include "app/harness/app_harness.h"

// The QML engine keeps its objects where the leak checker cannot see them, and the app is never torn down.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

inline void StartFuzzedApp(int* argc, char*** argv) {
    EnterOwnNetwork();
    AppHarness::UseOffscreenPlatform();
    QCoreApplication::setApplicationName("interlock-fuzzer");
    // Never destroyed: the app goes with the process, as it does when it quits.
    new QGuiApplication(*argc, *argv);
}

// Dialogs and questions that the input has raised are answered; a pile of dialogs that does not end is a fault.
inline void CloseDialogs(AppHarness& app) {
    constexpr int MAX_DIALOGS = 50;
    for (int answered = 0; app.Shows("dialogLeft"); ++answered) {
        if (answered == MAX_DIALOGS) {
            std::fprintf(stderr, "The dialogs do not end: %s\n", qUtf8Printable(app.Text("dialogText")));
            std::abort();
        }
        app.AnswerDialog();
    }
    // Leaving a puzzle may ask for feedback.
    if (app.Shows("feedbackForm/cancel")) app.Click("feedbackForm/cancel");
}

inline void CheckNoWarnings(const QByteArray& input) {
    QStringList warnings = AppHarness::TakeWarnings();
    // The fonts of this machine lack some scripts that odd bytes may be decoded to.
    warnings.removeIf([](const QString& warning) { return warning.contains("OpenType support missing"); });
    if (warnings.isEmpty()) return;
    std::fprintf(stderr, "Warned of:\n%s\nafter the input %s\n", qUtf8Printable(warnings.join('\n')),
                 input.toPercentEncoding(" {}[]\":,_").constData());
    std::abort();
}
