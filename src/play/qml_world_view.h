// Makes the view of the board known to the scene.
#pragma once

#include "engine/render/world_view.h"

struct WorldViewInQml {
    Q_GADGET
    QML_FOREIGN(WorldView)
    QML_NAMED_ELEMENT(WorldView)
};
