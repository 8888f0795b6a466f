#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app/harness/other_app.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    const QTemporaryDir runtimeDirectory;
    qputenv("XDG_RUNTIME_DIR", runtimeDirectory.path().toUtf8());
    if (!qEnvironmentVariableIsSet("SDL_DISKAUDIOFILE")) qputenv("SDL_AUDIODRIVER", "dummy");

    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setApplicationName("interlock-tests");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.value(1) == OtherApp::ARGUMENT ? OtherApp::Serve(arguments) : RUN_ALL_TESTS();
}
