#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

// For what holds only the first time in a process, such as the settings that the graphics driver reads when it is
// first loaded. Where other tests have run in this process, runs the current test again in a new one, with its output
// passed on, and gives false: the caller then returns.
inline bool InAFreshProcess() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const testing::TestInfo& test = *unit.current_test_info();
    // The suites and their tests are given in the order in which they run, shuffled or not.
    const testing::TestInfo* first = nullptr;
    for (int suite = 0; suite < unit.total_test_suite_count() && !first; ++suite) {
        const testing::TestSuite& tests = *unit.GetTestSuite(suite);
        for (int i = 0; i < tests.total_test_count() && !first; ++i) {
            if (tests.GetTestInfo(i)->should_run()) first = tests.GetTestInfo(i);
        }
    }
    // A process started for one test runs it, whatever its filter made of the order.
    constexpr const char* STARTED_FOR_IT = "INTERLOCK_TEST_IN_A_FRESH_PROCESS";
    if (first == &test || qEnvironmentVariableIsSet(STARTED_FOR_IT)) return true;
    QProcess again;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(STARTED_FOR_IT, "1");
    again.setProcessEnvironment(environment);
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString filter = QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name());
    again.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()), {filter});
    EXPECT_TRUE(again.waitForFinished(-1) && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0)
        << "In a process of its own, " << filter.toStdString() << " failed";
    return false;
}
