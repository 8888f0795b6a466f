// Repeatable noise from -1 to 1, for generated textures.
#pragma once

#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

inline float WhiteNoise(std::uint32_t x, std::uint32_t y) {
    std::uint32_t hash = (x + 1) * 0x9E3779B1u ^ (y + 1) * 0x85EBCA6Bu;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 12) * 0x297A2D39u;
    return static_cast<float>(hash >> 16) / 32767.5f - 1;
}

// Rises and falls `cells` times across the unit square, and repeats beyond it. The point must not be negative.
inline float SmoothNoise(glm::vec2 point, glm::uvec2 cells) {
    const glm::vec2 scaled = point * glm::vec2(cells);
    const glm::uvec2 whole = scaled;
    const glm::uvec2 low = whole % cells;
    const glm::uvec2 high = (whole + 1u) % cells;
    const glm::vec2 t = glm::smoothstep(0.0f, 1.0f, scaled - glm::vec2(whole));
    return glm::mix(glm::mix(WhiteNoise(low.x, low.y), WhiteNoise(high.x, low.y), t.x),
                    glm::mix(WhiteNoise(low.x, high.y), WhiteNoise(high.x, high.y), t.x), t.y);
}
