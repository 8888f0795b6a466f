#pragma once

#include "engine/widgets/widget.h"

// A ring of eight lights. The lit one runs around it with a fading tail, by itself or as far as some work has come.
class Spinner : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int NUM_LIGHTS = 8;

    SCENE_SETTING(bool, autoSpin, false)
    SCENE_SETTING(double, cycleDuration, 1)
    SCENE_SETTING(double, litDuration, 0.5)
    // Each light's opacity, clockwise from the top.
    VIEW_STATE(QList<qreal>, lights, QList<qreal>(NUM_LIGHTS))

    // From 0 to 1.
    void DisplayProgress(double progress) { UpdateGraphics(progress); }

protected:
    void Update() override;

private:
    void UpdateGraphics(double position);

    double spinnerTime = 0;
};
