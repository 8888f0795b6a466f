/*
 * Wraps the clipboard, the opening of addresses, the screen saver and a quit flag. Quit merely
 * raises the flag; whoever polls QuitRequested has to act on it.
 */
#include "engine/platform/device.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <atomic>

#include "engine/core/log.h"

namespace {

// Atomic, because a signal handler may set it while the main thread reads it.
std::atomic<bool> quitRequested = false;

}  // namespace

QString Device::Model() { return "PC " + QSysInfo::currentCpuArchitecture(); }

QString Device::OperatingSystem() { return QSysInfo::prettyProductName(); }

void Device::CopyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

bool Device::OpenUrl(const QString& address) {
    const QUrl url(address.trimmed());
    if (!url.isValid() || !QStringList{"http", "https", "mailto"}.contains(url.scheme())) {
        Log("Not opening the address ", address);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

// The desktop ends the request when the connection that made it closes, so it has one of its own.
void Device::KeepScreenAwake(bool awake) {
    constexpr const char* SCREEN_SAVER = "org.freedesktop.ScreenSaver";
    // Dropping the named connection ends any earlier request, so repeated calls with true leave
    // one in force and a call with false leaves none.
    QDBusConnection::disconnectFromBus(SCREEN_SAVER);
    if (!awake || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    auto inhibit =
        QDBusMessage::createMethodCall(SCREEN_SAVER, "/org/freedesktop/ScreenSaver", SCREEN_SAVER, "Inhibit");
    inhibit << QGuiApplication::applicationName() << QString("A puzzle is open");
    QDBusConnection::connectToBus(QDBusConnection::SessionBus, SCREEN_SAVER).send(inhibit);
}

void Device::Quit() { quitRequested = true; }

bool Device::QuitRequested() { return quitRequested; }
