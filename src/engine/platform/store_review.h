#pragma once

#include <QString>

#include "engine/platform/device.h"

// Phones have a prompt of their own that asks the user to rate the app in its store, and decide for themselves when it
// may come. Desktops have no such prompt: there the app's page in a store stands in for it, when the build names one.
class StoreReview {
public:
    virtual ~StoreReview() = default;

    virtual bool CanRequest() const { return !storePage.isEmpty(); }
    virtual void Request() {
        if (CanRequest()) Device::OpenUrl(storePage);
    }

    // A platform that has the prompt puts its own in place.
    static StoreReview*& Current() {
        static StoreReview desktop;
        static StoreReview* current = &desktop;
        return current;
    }

    static inline QString storePage;
};
