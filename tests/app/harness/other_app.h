// Another player: the test program once more, as a process of its own that runs the app in real time.
//
//     OtherApp guest({.serviceUrl = url});
//     const QString title = guest.Do([](AppHarness& app, QString code) { ...; return app.Text("title"); }, code);
//
// Both processes are the same program, so a step travels as its number. It cannot capture anything; its arguments and
// its result are whatever QDataStream can write. An exception or a warning over there is thrown here. Expectations
// belong on this side.
#pragma once

#include <QDataStream>
#include <QProcess>

#include "app/harness/app_harness.h"

class OtherApp {
public:
    static constexpr char ARGUMENT[] = "--other-app";

    explicit OtherApp(AppHarness::Options options,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~OtherApp() { Quit(); }

    // This process's own app, if it has one, goes on making frames meanwhile.
    template <class Step, class... Arguments>
    auto Do(Step, Arguments... arguments) {
        static_assert(std::is_empty_v<Step>, "Pass what the step needs as arguments");
        using Call = RemoteCall<Step, Arguments...>;
        const QByteArray reply = Exchange(Pack(Call::NUMBER, arguments...));
        if constexpr (!std::is_void_v<typename Call::Result>) {
            QDataStream stream(reply);
            return Unpack<typename Call::Result>(stream);
        }
    }

    // As closing its window does.
    void Quit();
    // As a crash does.
    void Kill();

    // The other process's main function.
    static int Serve(const QStringList& arguments);

private:
    using Runner = QByteArray (*)(AppHarness&, QDataStream&);

    static std::vector<Runner>& Runners();
    static int Register(Runner runner);

    template <class Step, class... Arguments>
    struct RemoteCall {
        using Result = std::invoke_result_t<Step, AppHarness&, Arguments...>;

        static QByteArray Run(AppHarness& app, QDataStream& stream) {
            const std::tuple<AppHarness&, Arguments...> arguments{app, Unpack<Arguments>(stream)...};
            if constexpr (std::is_void_v<Result>) {
                std::apply(Step(), arguments);
                return {};
            } else {
                return Pack(std::apply(Step(), arguments));
            }
        }

        static inline const int NUMBER = Register(Run);
    };

    static QByteArray Pack(const auto&... values) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        (stream << ... << values);
        return bytes;
    }

    template <class T>
    static T Unpack(QDataStream& stream) {
        T value{};
        stream >> value;
        return value;
    }

    static QByteArray Answer(AppHarness& app, const QByteArray& request);
    QByteArray Exchange(const QByteArray& request);

    QTemporaryDir temporaryData;
    QProcess process;
};
