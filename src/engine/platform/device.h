// The small services of the device that the app runs on.
#pragma once

#include <QString>

class Device {
public:
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    static constexpr bool PHONE_BUILD = true;
#else
    static constexpr bool PHONE_BUILD = false;
#endif
    // Held in the hand and worked with fingers, rather than with a mouse and keys. Tests set it to play a phone.
    static inline bool phone = PHONE_BUILD;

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
