#pragma once

#include <QImage>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// How a surface looks. Plain data, shared by the nodes that show it: after changing one that is on screen, call
// `World::MarkChanged`.
struct Material {
    // Only the renderer calls these, so a world that is never drawn does not pay for its generated textures.
    using Generator = const QImage& (*)();

    glm::vec4 color{1};           // Multiplies the texture.
    QImage texture;               // Texture coordinate (0, 0) is the picture's bottom left.
    Generator pattern = nullptr;  // Repeats over the surface while there is no texture.
    glm::vec2 textureScale{1};
    float gloss = 0;
    glm::vec3 emission{0};  // With a relief, it glows along the edges.
    bool castsShadow = true;

    // A map from `MakeReliefMap`, read through `Visual::atlasRect`, which rounds the surface towards its edges. The
    // mesh's u must run along -x and its v along +y, and its faces at texture coordinate (0, 0) are left bare.
    Generator relief = nullptr;
    glm::vec3 bareColor{0};
    bool cutOut = false;  // Whether the surface ends at the relief's outline.
};
