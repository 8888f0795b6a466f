#pragma once

#include "engine/widgets/widget.h"

// On a phone, enlarges its first visible child until that nearly fills the panel.
class ScalePanel : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    void UpdateScale();

protected:
    void OnEnable() override;

private:
    std::optional<bool> smallScreenDevice;  // Decided when the panel is first shown.
};

// Marks the item that holds it as one that a ScalePanel leaves at its own size.
class NoScalePanel : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
};
