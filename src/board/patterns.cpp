#include "board/patterns.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/world/noise.h"

namespace {

constexpr glm::ivec2 WOOD_SIZE{2048, 1024};
constexpr int PLANKS = 4;
constexpr glm::vec3 EARLY_WOOD{0.50f, 0.345f, 0.215f};
constexpr glm::vec3 LATE_WOOD{0.27f, 0.165f, 0.10f};
constexpr glm::ivec2 FELT_SIZE{512, 512};

QImage Paint(glm::ivec2 size, glm::vec3 (*colorAt)(glm::vec2)) {
    QImage image(size.x, size.y, QImage::Format_RGB32);
    for (int y = 0; y < size.y; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 point = (glm::vec2(x, y) + 0.5f) / glm::vec2(size);
            const glm::ivec3 color = glm::clamp(colorAt(point), 0.0f, 1.0f) * 255.0f;
            row[x] = qRgb(color.r, color.g, color.b);
        }
    }
    return image;
}

// A plank is a slice through a trunk. Where the cut wanders towards the heart, the growth rings open into arches.
float GrowthRings(glm::vec2 point, int plank, float across) {
    constexpr float RINGS_PER_PLANK = 22;
    const float heart = 0.5f + 0.45f * WhiteNoise(plank, 1) + 0.1f * SmoothNoise(point, {3, 5});
    const float depth = 0.42f + 0.24f * SmoothNoise({point.x, (plank + 0.5f) / PLANKS}, {3, 2 * PLANKS});
    const float radius = glm::length(glm::vec2(across - heart, depth)) + 0.012f * SmoothNoise(point, {14, 40});
    const float year = glm::fract(RINGS_PER_PLANK * radius + 0.7f * std::sin(31 * radius));
    return year * year * (1 - glm::smoothstep(0.82f, 1.0f, year));
}

glm::vec3 WoodColor(glm::vec2 point) {
    const int plank = static_cast<int>(point.y * PLANKS);
    const float across = point.y * PLANKS - plank;
    point.x += 1 + WhiteNoise(plank, 2);

    const float streaks = SmoothNoise(point, {5, 64});
    const float fibres = SmoothNoise(point, {40, 700});
    const float pores = glm::smoothstep(0.45f, 0.95f, SmoothNoise(point, {230, 900}));
    const float rings = GrowthRings(point, plank, across);
    const float darkness = 0.34f + 0.11f * WhiteNoise(plank, 7) + 0.13f * streaks + 0.11f * fibres + 0.5f * rings +
                           pores * (0.14f + 0.3f * rings);
    const float joint = glm::smoothstep(0.0f, 0.009f, std::min(across, 1 - across));
    return glm::mix(EARLY_WOOD, LATE_WOOD, darkness) * glm::mix(0.45f, 1.0f, joint);
}

glm::vec3 FeltColor(glm::vec2 point) {
    // Short strokes in two directions, bent by coarser noise, mat together like fibres.
    const glm::vec2 bent =
        point + 1.0f + 0.012f * glm::vec2(SmoothNoise(point, {47, 43}), SmoothNoise(point, {41, 53}));
    const float fibres = std::max(SmoothNoise(bent, {90, 400}), SmoothNoise(bent, {400, 90}));
    return glm::vec3(0.64f + 0.085f * fibres + 0.05f * SmoothNoise(point, {256, 256}) +
                     0.014f * SmoothNoise(bent, {56, 56}) + 0.007f * SmoothNoise(bent, {13, 13}));
}

}  // namespace

const QImage& WoodPattern() {
    static const QImage wood = Paint(WOOD_SIZE, WoodColor);
    return wood;
}

const QImage& FeltPattern() {
    static const QImage felt = Paint(FELT_SIZE, FeltColor);
    return felt;
}
