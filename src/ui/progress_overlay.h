#pragma once

#include "ui/spinner.h"

// Covers the pages while work is under way.
class ProgressOverlay : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    // Shows the overlay for as long as it exists, so that it goes however the task that holds it ends.
    class Showing {
    public:
        explicit Showing(ProgressOverlay* overlay);
        Showing(const Showing&) = delete;
        ~Showing();

        // Stops the spinner's own turning and shows a fraction from 0 to 1 instead.
        void DisplayProgress(double progress) const;

    private:
        QPointer<ProgressOverlay> overlay;
    };

    SCENE_REF(Spinner, spinner)

private:
    int numShowings = 0;
};
