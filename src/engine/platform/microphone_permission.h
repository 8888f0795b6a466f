#pragma once

// Phones ask the user before an app may record. Desktops do not, so this one is always granted.
class MicrophonePermission {
public:
    virtual ~MicrophonePermission() = default;

    virtual bool IsGranted() const { return true; }
    virtual void Request() {}

    // A platform that asks puts its own in place.
    static MicrophonePermission*& Current() {
        static MicrophonePermission desktop;
        static MicrophonePermission* current = &desktop;
        return current;
    }
};
