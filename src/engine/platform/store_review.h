#pragma once

// Phones have a prompt of their own that asks the user to rate the app in its store, and decide for themselves when it
// may come. Desktops have no such prompt, so on them it may never be requested.
class StoreReview {
public:
    virtual ~StoreReview() = default;

    virtual bool CanRequest() const { return false; }
    virtual void Request() {}

    // A platform that has the prompt puts its own in place.
    static StoreReview*& Current() {
        static StoreReview desktop;
        static StoreReview* current = &desktop;
        return current;
    }
};
