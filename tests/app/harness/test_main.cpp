#include <gtest/gtest.h>

#include <QGuiApplication>
#include <chrono>

#include "app/custom_log_handler.h"
#include "app/harness/other_app.h"
#include "app/settings.h"
#include "engine/core/clock.h"

namespace {

// Each test begins as the app does in a process of its own, whatever the tests before it left behind.
class FreshStart : public testing::EmptyTestEventListener {
public:
    FreshStart() : settings(Settings::Current()) {}

    void OnTestStart(const testing::TestInfo&) override {
        CustomLogHandler::logString.clear();
        Settings::Current() = settings;
        // The clock that earlier tests stepped would otherwise put the device's date ahead of the service's.
        const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
        Clock::AdvanceWhileSuspended(now.count() - Clock::Unix());
    }

private:
    const Settings settings;
};

}  // namespace

int main(int argc, char** argv) {
    AppHarness::UseOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setApplicationName("interlock-tests");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == OtherApp::ARGUMENT) return OtherApp::Serve(arguments);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
