// Makes the engine's widgets known to the scene.
#pragma once

#include "engine/widgets/picture.h"

struct WidgetInQml {
    Q_GADGET
    QML_FOREIGN(Widget)
    QML_NAMED_ELEMENT(Widget)
};

struct PictureInQml {
    Q_GADGET
    QML_FOREIGN(Picture)
    QML_NAMED_ELEMENT(Picture)
};
