// The small services of the device that the app runs on.
#pragma once

#include <QString>

class Device {
public:
    // Empty where the system has none to give, as on desktops.
    static QString UniqueIdentifier() { return {}; }
    static QString Model();
    static QString OperatingSystem();

    static void CopyToClipboard(const QString& text);
    // Opens web and mail addresses, and refuses any other kind.
    static bool OpenUrl(const QString& address);

    // Holds off the screen saver, where the desktop offers a way to.
    static void KeepScreenAwake(bool awake);

    // The app ends after the current frame. Safe to call from a signal handler.
    static void Quit();
    static bool QuitRequested();
};
