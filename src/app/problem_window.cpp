/*
 * Loads a QML window on an engine of its own and blocks in a local event loop until that window is
 * hidden or the app is asked to quit. The engine, the loop and the window last only as long as the
 * call.
 */
#include "app/problem_window.h"

#include <QEventLoop>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

#include "engine/platform/device.h"

namespace {

constexpr int QUIT_POLL_MS = 100;

}  // namespace

void ShowProblemWindow(const char* term, std::initializer_list<Placeholder> placeholders) {
    // A locale such as de_DE gives de. The language has to be set before the Tr calls below look
    // up their texts.
    Localization::SetLanguage(QLocale::system().name().section('_', 0, 0));
    // A few lines of text need no graphics driver, which would only be loaded to be let go at once.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    engine.addImportPath(":/qt/qml");
    QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Interlock/ProblemWindow.qml"));
    const std::unique_ptr<QObject> made(component.createWithInitialProperties(
        {{"message", Tr(term, placeholders)}, {"okay", Tr("General/okay")}, {"title", Tr("General/app_name")}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    // Null if the QML failed to load or its root is no window; the caller then gets control back
    // at once.
    if (!window) return;

    QEventLoop loop;
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&](bool visible) {
        if (!visible) loop.quit();
    });
    // The quit request is polled rather than signalled, ten times a second.
    QTimer quitWatch;
    QObject::connect(&quitWatch, &QTimer::timeout, &loop, [&] {
        if (Device::QuitRequested()) loop.quit();
    });
    quitWatch.start(QUIT_POLL_MS);
    loop.exec();
}
