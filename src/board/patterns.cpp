#include "board/patterns.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/world/noise.h"

namespace {

constexpr int WOOD_PIXELS = 2048;
constexpr int BOARD_PIXELS = WOOD_PIXELS / WOOD_BOARDS;
static_assert(WOOD_BOARD_LENGTH * BOARD_PIXELS == WOOD_PIXELS, "a board runs the whole width of the texture");
constexpr glm::vec3 EARLY_WOOD{0.52f, 0.36f, 0.225f};
constexpr glm::vec3 LATE_WOOD{0.25f, 0.15f, 0.09f};
constexpr glm::vec3 KNOT_WOOD{0.22f, 0.13f, 0.07f};
constexpr glm::ivec2 FELT_SIZE{1024, 1024};

// Repeatable numbers for one board, from 0 to 1.
float Draw(int board, int what) { return 0.5f + 0.5f * WhiteNoise(board, what); }

struct Knot {
    glm::vec2 place;  // Along the board and across it, in board widths.
    float radius;
};

// Where the board was cut from its log. Lengths are in board widths; across runs from 0 to 1.
struct Board {
    int index;
    float ringsPerWidth;
    glm::vec3 tone;
    std::vector<float> heart;  // For each column: how far across the pith lies beneath the face,
    std::vector<float> depth;  // and how deep.
    std::vector<Knot> knots;
};

Board CutBoard(int index) {
    Board board{index, 15 + 9 * Draw(index, 1), glm::vec3(1), {}, {}, {}};
    // Some boards are paler, some redder: they come from different trees.
    const float redness = WhiteNoise(index, 3);
    board.tone = (1 + 0.1f * WhiteNoise(index, 2)) * glm::vec3(1 + 0.04f * redness, 1, 1 - 0.06f * redness);
    const float heart = -0.2f + 1.4f * Draw(index, 4);
    const float depth = 0.12f + 0.3f * Draw(index, 6);
    for (int x = 0; x < WOOD_PIXELS; ++x) {
        const glm::vec2 point{(x + 0.5f) / WOOD_PIXELS, 0.13f * index + 0.05f};
        board.heart.push_back(heart + 0.3f * SmoothNoise(point, {2, 7}) + 0.08f * SmoothNoise(point, {7, 5}));
        board.depth.push_back(std::abs(depth + 0.3f * SmoothNoise(point + 0.5f, {3, 7})) + 0.03f);
    }
    if (Draw(index, 8) < 0.3f) {
        board.knots.push_back(
            {{WOOD_BOARD_LENGTH * Draw(index, 10), 0.25f + 0.5f * Draw(index, 20)}, 0.05f + 0.06f * Draw(index, 30)});
    }
    return board;
}

// The growth rings run round the pith beneath the face, and bend round the knots.
glm::vec3 BoardColor(const Board& board, int column, glm::vec2 point) {
    const float along = point.x * WOOD_BOARD_LENGTH;
    const float across = point.y;
    const glm::vec2 grain{point.x, point.y / WOOD_BOARDS + 0.13f * board.index};

    float radius = glm::length(glm::vec2(across - board.heart[column], board.depth[column]));
    radius += 0.03f * SmoothNoise(grain, {13, 48}) + 0.004f * SmoothNoise(grain, {70, 400});
    float knotCore = 0, knotRings = 0, knotRim = 0;
    for (const Knot& knot : board.knots) {
        glm::vec2 offset = glm::vec2(along, across) - knot.place;
        offset.x -= WOOD_BOARD_LENGTH * std::round(offset.x / WOOD_BOARD_LENGTH);
        const float reach = glm::length(offset * glm::vec2(0.3f, 1)) / knot.radius;
        radius += 1.5f * knot.radius * std::exp(-0.3f * reach * reach);
        const float core = glm::length(offset * glm::vec2(0.6f, 1)) / knot.radius;
        if (core >= 1) continue;
        knotCore = 1 - glm::smoothstep(0.85f, 1.0f, core);
        knotRings = glm::smoothstep(0.2f, 0.8f, glm::fract(2.2f * core + 0.5f * SmoothNoise(grain, {40, 160})));
        knotRim = glm::smoothstep(0.8f, 0.92f, core + 0.1f * SmoothNoise(grain, {40, 160}));
    }
    const float year = glm::fract(board.ringsPerWidth * radius);
    // Each year's wood is pale in spring and darkens through the summer, then stops sharply.
    const float late = glm::smoothstep(0.5f, 0.92f, year) * (1 - glm::smoothstep(0.94f, 1.0f, year));
    const float fibres = SmoothNoise(grain, {90, 1400});
    const float pores = glm::smoothstep(0.5f, 0.95f, SmoothNoise(grain, {260, 1500})) * (0.4f + late);
    const float streaks = SmoothNoise(grain, {5, 90});
    const float darkness = 0.3f + 0.45f * late + 0.1f * fibres + 0.18f * pores + 0.14f * streaks;
    glm::vec3 color = glm::mix(EARLY_WOOD, LATE_WOOD, glm::clamp(darkness, 0.0f, 1.0f)) * board.tone;
    // A knot is a branch cut across: rings of its own inside a dark rim, and no darker overall than the wood round it.
    const glm::vec3 knotColor = glm::mix(glm::mix(EARLY_WOOD * 0.85f, LATE_WOOD * 1.1f, knotRings), KNOT_WOOD, knotRim);
    color = glm::mix(color, knotColor * board.tone, knotCore);

    // The boards' sides meet in dark joints, with their eased edges a little darker.
    const float side = std::min(across, 1 - across) * BOARD_PIXELS;
    return color * glm::mix(0.3f, 1.0f, glm::smoothstep(0.5f, 2.0f, side)) *
           glm::mix(0.85f, 1.0f, glm::smoothstep(1.5f, 7.0f, side));
}

QImage PaintWood() {
    QImage image(WOOD_PIXELS, WOOD_PIXELS, QImage::Format_RGB32);
    for (int index = 0; index < WOOD_BOARDS; ++index) {
        const Board board = CutBoard(index);
        for (int row = 0; row < BOARD_PIXELS; ++row) {
            auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(index * BOARD_PIXELS + row));
            for (int x = 0; x < WOOD_PIXELS; ++x) {
                const glm::vec2 point = glm::vec2(x + 0.5f, row + 0.5f) / glm::vec2(WOOD_PIXELS, BOARD_PIXELS);
                const glm::ivec3 color = glm::clamp(BoardColor(board, x, point), 0.0f, 1.0f) * 255.0f;
                pixels[x] = qRgb(color.r, color.g, color.b);
            }
        }
    }
    return image;
}

// Pressed fibres: fine fuzz of several sizes over a cloudy pressing. A few stray fibres stand out lighter, and the
// fibres differ a little in their dye.
glm::vec3 FeltColor(glm::vec2 point) {
    const glm::vec2 bent =
        point + 1.0f + 0.004f * glm::vec2(SmoothNoise(point, {97, 89}), SmoothNoise(point, {83, 101}));
    const float fuzz = 0.6f * SmoothNoise(bent, {420, 420}) + 0.4f * SmoothNoise(bent + 0.3f, {170, 170});
    const float stray = glm::smoothstep(
        0.7f, 0.95f, std::max(SmoothNoise(bent + 0.6f, {300, 1000}), SmoothNoise(bent + 0.2f, {1000, 300})));
    const float clouds =
        0.5f * SmoothNoise(point, {7, 7}) + 0.3f * SmoothNoise(point, {19, 19}) + 0.2f * SmoothNoise(point, {61, 61});
    const float dye = SmoothNoise(bent + 0.45f, {240, 240});
    const float value = 0.62f + 0.07f * fuzz + 0.06f * stray + 0.1f * clouds;
    return value * glm::vec3(1 + 0.05f * dye, 1 - 0.03f * dye, 1 - 0.06f * dye);
}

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

}  // namespace

const QImage& WoodPattern() {
    static const QImage wood = PaintWood();
    return wood;
}

const QImage& FeltPattern() {
    static const QImage felt = Paint(FELT_SIZE, FeltColor);
    return felt;
}
