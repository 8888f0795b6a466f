#pragma once

#include <gmock/gmock.h>

#include "app/harness/app_harness.h"
#include "app/harness/scripted_service.h"
#include "engine/core/localization.h"

// A fixture: the app on a scripted service. Its bootstrap is asked for in the first frames that the test makes, so
// the test can script the answer before.
class ScriptedApp : public testing::Test {
protected:
    static constexpr const char* BOOTSTRAP = "script/connect.php";

    void Boot(JsonObject keys = {}) {
        service.AnswerBootstrap(std::move(keys));
        app.WaitUntilOnline();
    }

    // Runs a task on Main, and gives its result.
    template <class Result>
    Result Await(TaskOf<Result> task) {
        std::optional<Result> result;
        Main::instance->StartTask([](TaskOf<Result> task, std::optional<Result>& result) -> Task {
            result = co_await task;
        }(std::move(task), result));
        app.WaitUntil([&] { return result.has_value(); }, "the task");
        return *result;
    }

    static bool Logged(const QString& text) { return CustomLogHandler::logString.contains(text); }

    ScriptedService service;
    // The scripted bootstrap says what the account has seen.
    AppHarness app{{.serviceUrl = service.Url(), .newcomer = true}};
};
