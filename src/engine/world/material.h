#pragma once

#include <QImage>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// How a surface looks. Plain data, shared by the nodes that show it: after changing one that is on screen, call
// `World::MarkChanged`.
struct Material {
    glm::vec4 color{1};
    QImage texture;  // Texture coordinate (0, 0) is the picture's bottom left.
    glm::vec2 textureScale{1};
    glm::vec3 emission{0};
};
