// Reading the picture's colours: the one under the pointer, and whether a piece shows a given one.
#include <algorithm>
#include <cmath>

#include "board/jigsaw_puzzle.h"
#include "engine/world/surface.h"

namespace {

constexpr float SAMPLED_CELL_SIZE = 0.01705f;  // In mesh units.
constexpr float CELL_INSET = 0.05f;
constexpr float SAMPLE_STEP = 0.125f;
constexpr int HITS_TO_MATCH = 3;
constexpr glm::vec3 HSV_TOLERANCE{0.05f, 0.25f, 0.2f};

// Rows count from the bottom.
glm::vec4 PixelColor(const QImage& picture, glm::ivec2 pixel) {
    // Clamping covers coordinates on the far border, such as a u of 1, which would give a column
    // one past the last.
    const glm::ivec2 last(picture.width() - 1, picture.height() - 1);
    pixel = glm::clamp(pixel, glm::ivec2(0), last);
    const QRgb rgb = picture.pixel(pixel.x, last.y - pixel.y);
    return glm::vec4(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(rgb)) / 255.0f;
}

// Each of the three runs from 0 to 1, and grey has hue 0.
glm::vec3 ToHSV(glm::vec3 rgb) {
    const float value = std::max({rgb.r, rgb.g, rgb.b});
    const float range = value - std::min({rgb.r, rgb.g, rgb.b});
    // Leaves before the divisions below: grey has no range, and black, whose value is 0, is caught
    // here as well.
    if (range == 0) return {0, 0, value};
    const int strongest = value == rgb.r ? 0 : value == rgb.g ? 1 : 2;
    // Each strongest channel owns a third of the circle, and the other two shift the hue by up to
    // a sixth. Orange (1, 0.5, 0) gives 0.5 / 6 = 0.083; (1, 0, 0.5) gives -0.083, which wraps to
    // 0.917.
    const float hue = (2 * strongest + (rgb[(strongest + 1) % 3] - rgb[(strongest + 2) % 3]) / range) / 6;
    return {hue < 0 ? hue + 1 : hue, range / value, value};
}

}  // namespace

void JigsawPuzzle::AttemptSampleColor(glm::vec2 screenPoint) {
    const Ray ray = scene.world.camera.ScreenPointToRay(screenPoint);
    const Piece* hit = Raycast(ray, [](Piece*) { return true; });
    // The box shows its own painted faces, so its colour comes from the texture that was hit; a
    // piece's comes from the puzzle's picture.
    if (hit == &scene.boxObject) {
        const auto surface = RaycastSurface(*hit, ray);
        if (!surface || surface->material->texture.isNull()) return;
        const QImage& texture = surface->material->texture;
        SampleColorHandler(PixelColor(texture, surface->uv * glm::vec2(texture.width(), texture.height())));
    } else if (hit && !image.isNull()) {
        const glm::vec3 posOnPiece = ray.Transformed(hit->WorldToLocal()).At(*hit->body.Raycast(ray));
        SampleColorHandler(PixelColor(image, DetermineImageCoords(hit, posOnPiece)));
    }
}

// Cells count from 1, and a piece's local origin is its cell's top left corner, with x growing to
// the left and y upwards. On a 4 by 4 board, half a cell into cell (2, 3) is (0.375, 0.625) from
// the top left; the row is then flipped to count from the bottom.
glm::vec2 JigsawPuzzle::DetermineImageCoords(const Piece* piece, glm::vec2 posOnPiece) const {
    const glm::vec2 fromTopLeft = (glm::vec2(piece->cell - 1) - posOnPiece / SAMPLED_CELL_SIZE) / glm::vec2(size);
    return {fromTopLeft.x * image.width(), (1 - fromTopLeft.y) * image.height()};
}

// Every device must pick the same pieces, so the order of these operations is fixed.
bool JigsawPuzzle::ShowsColor(const Piece* piece, glm::vec4 color) const {
    // Also keeps the steps below above zero, without which the loops would not end.
    if (image.isNull()) return false;
    const float height = image.height();
    const glm::vec2 cell = piece->cell;
    const glm::vec2 cellSize = glm::vec2(image.width(), height) / glm::vec2(size);
    const glm::vec2 inset = cellSize * CELL_INSET;
    const glm::vec2 first(inset.x + cellSize.x * (cell.x - 1), (inset.y - cellSize.y * cell.y) + height);
    const glm::vec2 last(cellSize.x * cell.x - inset.x, height - (inset.y + cellSize.y * (cell.y - 1)));
    // Eight steps make about nine samples a side over the inner 90% of the cell. In a cell of 100
    // pixels they run from 5 to 95, 11.25 apart.
    const glm::vec2 step = (last - first) * SAMPLE_STEP;

    const glm::vec3 wanted = ToHSV(color);
    int hits = 0;
    for (float x = first.x; x <= last.x; x += step.x) {
        for (float y = first.y; y <= last.y; y += step.y) {
            const glm::vec3 found = ToHSV(PixelColor(image, {std::lrint(x), std::lrint(y)}));
            hits += glm::all(glm::lessThanEqual(glm::abs(found - wanted), HSV_TOLERANCE));
            // Hits only grow, so stopping early cannot change the answer. In very small cells one
            // pixel can be read, and counted, more than once.
            if (hits == HITS_TO_MATCH) return true;
        }
    }
    return false;
}
