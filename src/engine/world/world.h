#pragma once

#include <tuple>

#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/node.h"

// Everything that the renderer reads: a tree of nodes and the camera that looks at them.
class World {
public:
    Node root;
    Camera camera;
    Lighting lighting;
    GraphicsSettings graphics;

    // Rises only when something visible has changed, so a frame with the same revision need not be drawn.
    std::uint64_t Revision() const {
        if (const auto settings = std::tie(camera, lighting, graphics); settings != settingsAtLastRevision) {
            settingsAtLastRevision = settings;
            ++otherChanges;
        }
        return root.Revision() + otherChanges;
    }

    // For changes that neither a node nor the camera sees, such as a material's.
    void MarkChanged() { ++otherChanges; }

private:
    mutable std::tuple<Camera, Lighting, GraphicsSettings> settingsAtLastRevision;
    mutable std::uint64_t otherChanges = 0;
};
