#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app/harness/other_app.h"

int main(int argc, char** argv) {
    AppHarness::UseOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setApplicationName("interlock-tests");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.value(1) == OtherApp::ARGUMENT ? OtherApp::Serve(arguments) : RUN_ALL_TESTS();
}
