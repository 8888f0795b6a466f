// A piece is its outline, filled and given walls. Triangles are what software rendering pays for, so each level of
// detail leaves out what would be under a pixel, and no level has an underside: pieces always lie face up.
#include "board/piece_shapes.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <numeric>

namespace {

constexpr float BEVEL_WIDTH = 0.022f;  // In cells.
constexpr float BEVEL_DEPTH = 0.07f * PIECE_MESH_HEIGHT;
constexpr glm::vec2 CARDBOARD_UV{0, 0};
constexpr glm::vec3 UP{0, 0, 1};
constexpr glm::vec2 ATLAS_SHIFT{0.0075f, -0.0075f};  // In atlas cells.
constexpr float CUT_OUT_FRINGE = 0.02f;              // In cells, around the outline.

struct Level {
    OutlineSteps steps;
    bool bevel;
    bool walls;
    float minCellPixels;
};

// In the order of PieceDetail.
constexpr Level LEVELS[] = {{FINE_OUTLINE, true, true, 72},
                            {{2, 2, 2, 3}, false, true, 28},
                            {{1, 2, 1, 3}, false, false, 13},
                            {{1, 0, 1, 1}, false, false, 0}};

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec3 MeshPoint(glm::vec2 cellPoint, float z) {
    return {-cellPoint.x * CELL_SIZE, (cellPoint.y - 1) * CELL_SIZE, z};
}

Vertex PictureVertex(glm::vec2 cellPoint, float z) { return {MeshPoint(cellPoint, z), UP, FacePoint(cellPoint)}; }

glm::vec2 OutwardNormal(const Outline& outline, size_t i) {
    const size_t count = outline.size();
    const glm::vec2 along = glm::normalize(glm::normalize(outline[i] - outline[(i + count - 1) % count]) +
                                           glm::normalize(outline[(i + 1) % count] - outline[i]));
    return {along.y, -along.x};
}

Outline Inset(const Outline& outline, float distance) {
    Outline inset = outline;
    for (size_t i = 0; i < outline.size(); ++i) inset[i] -= distance * OutwardNormal(outline, i);
    return inset;
}

bool IsEar(const Outline& outline, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    if (Cross(b - a, c - b) <= 0) return false;
    return std::ranges::none_of(outline, [&](glm::vec2 p) {
        return Cross(a - c, p - c) >= 0 && Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0;
    });
}

// Ear clipping, shortest cut first: slivers are slow to rasterise.
void AddTop(Mesh& mesh, const Outline& outline) {
    for (glm::vec2 point : outline) mesh.vertices.push_back(PictureVertex(point, PIECE_MESH_HEIGHT));
    std::vector<std::uint16_t> ring(outline.size());
    std::iota(ring.begin(), ring.end(), 0);
    while (ring.size() >= 3) {
        const auto corners = [&](size_t i) {
            return std::array{ring[(i + ring.size() - 1) % ring.size()], ring[i], ring[(i + 1) % ring.size()]};
        };
        size_t best = 0;
        float shortest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto [a, b, c] = corners(i);
            const float cut = glm::distance(outline[a], outline[c]);
            if (cut < shortest && IsEar(outline, outline[a], outline[b], outline[c])) {
                shortest = cut;
                best = i;
            }
        }
        for (std::uint16_t corner : corners(best)) mesh.indices.push_back(corner);
        ring.erase(ring.begin() + best);
    }
}

// Joins the last two rings of `count` vertices, the upper one first.
void JoinLastRings(Mesh& mesh, int count) {
    const int lower = static_cast<int>(mesh.vertices.size()) - count;
    const int upper = lower - count;
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        mesh.AddQuad(upper + i, lower + i, lower + next, upper + next);
    }
}

void AddWalls(Mesh& mesh, const Outline& outline, float height) {
    for (float z : {height, 0.0f}) {
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 normal = OutwardNormal(outline, i);
            mesh.vertices.push_back({MeshPoint(outline[i], z), {-normal.x, normal.y, 0}, CARDBOARD_UV});
        }
    }
    JoinLastRings(mesh, static_cast<int>(outline.size()));
}

Mesh MakeMesh(PieceShapeID shape, const Level& level) {
    const Outline outline = PieceOutline(shape, level.steps);
    const float wallHeight = PIECE_MESH_HEIGHT - (level.bevel ? BEVEL_DEPTH : 0);
    Mesh mesh;
    AddTop(mesh, level.bevel ? Inset(outline, BEVEL_WIDTH) : outline);
    if (level.bevel) {
        for (glm::vec2 point : outline) mesh.vertices.push_back(PictureVertex(point, wallHeight));
        JoinLastRings(mesh, static_cast<int>(outline.size()));
    }
    if (level.walls) AddWalls(mesh, outline, wallHeight);
    mesh.RecalculateBounds();
    mesh.minPixelsPerUnit = level.minCellPixels / CELL_SIZE;
    return mesh;
}

Mesh MakeQuad(const Bounds& cellBounds, float z) {
    const glm::vec2 low = cellBounds.min - CUT_OUT_FRINGE;
    const glm::vec2 high = cellBounds.max + CUT_OUT_FRINGE;
    Mesh quad;
    for (glm::vec2 corner : Outline{low, {high.x, low.y}, high, {low.x, high.y}}) {
        quad.vertices.push_back(PictureVertex(corner, z));
    }
    quad.AddQuad(0, 1, 2, 3);
    quad.RecalculateBounds();
    quad.cutOut = true;
    return quad;
}

Bounds OutlineBounds(PieceShapeID shape) {
    Bounds used;
    for (glm::vec2 point : PieceOutline(shape)) used.Include({point, 0});
    return used;
}

// The sides of the cell beyond which a shape reaches, which are those with a tab, as four bits.
int TabSides(const Bounds& used) {
    constexpr float TAB = 0.05f;  // In cells. Blanks and straight edges stay within the cell.
    return int{used.min.x < -TAB} | int{used.max.x > 1 + TAB} << 1 | int{used.min.y < -TAB} << 2 |
           int{used.max.y > 1 + TAB} << 3;
}

// A pixel that is cut away costs as much as one that is shown, but so does a draw call. Shapes with their tabs on the
// same sides share one quad, which holds all of them: sixteen draw calls at most, and far fewer pixels than one quad
// that holds any shape.
std::shared_ptr<const Mesh> SharedCutOutQuad(PieceShapeID shape, float z) {
    static const auto unions = [] {
        std::map<int, Bounds> bounds;
        for (PieceShapeID each : AllPieceShapes()) {
            const Bounds used = OutlineBounds(each);
            const auto [place, isNew] = bounds.try_emplace(TabSides(used), used);
            place->second.Include(used.min);
            place->second.Include(used.max);
        }
        return bounds;
    }();
    static std::map<std::pair<int, float>, std::shared_ptr<const Mesh>> quads;
    const int sides = TabSides(OutlineBounds(shape));
    auto& kept = quads[{sides, z}];
    if (!kept) kept = std::make_shared<const Mesh>(MakeQuad(unions.at(sides), z));
    return kept;
}

// Near, the quad hugs the outline, and each shape has its own.
Mesh MakeFlatMesh(PieceShapeID shape) {
    constexpr float MIN_CELL_PIXELS = 10;
    Mesh quad = MakeQuad(OutlineBounds(shape), 0);
    quad.lowDetail = SharedCutOutQuad(shape, 0);
    quad.minPixelsPerUnit = MIN_CELL_PIXELS / CELL_SIZE;
    return quad;
}

}  // namespace

std::shared_ptr<const Mesh> PieceMesh(PieceShapeID shape, PieceDetail detail) {
    static std::map<std::pair<PieceShapeID, PieceDetail>, std::shared_ptr<const Mesh>> meshes;
    auto& kept = meshes[{shape, detail}];
    if (!kept) {
        const int level = static_cast<int>(detail);
        Mesh mesh = MakeMesh(shape, LEVELS[level]);
        // Without walls, a piece seen from afar is its top, which a cut-out quad draws in two triangles instead of
        // a score. The distant level's triangles remain for the asset tools.
        if (detail == PieceDetail::Low) mesh.lowDetail = SharedCutOutQuad(shape, PIECE_MESH_HEIGHT);
        if (detail < PieceDetail::Low) mesh.lowDetail = PieceMesh(shape, static_cast<PieceDetail>(level + 1));
        kept = std::make_shared<const Mesh>(std::move(mesh));
    }
    return kept;
}

std::shared_ptr<const Mesh> FlatPieceMesh(PieceShapeID shape) {
    static std::map<PieceShapeID, std::shared_ptr<const Mesh>> meshes;
    auto& kept = meshes[shape];
    if (!kept) kept = std::make_shared<const Mesh>(MakeFlatMesh(shape));
    return kept;
}

glm::vec2 FacePoint(glm::vec2 cellPoint) { return (cellPoint + FACE_MARGIN) / FACE_SIZE; }

TextureRect PictureRect(glm::ivec2 cell, glm::ivec2 boardSize) {
    const glm::vec2 bottomLeft{cell.x - 1, boardSize.y - cell.y};
    return {(bottomLeft - FACE_MARGIN) / glm::vec2(boardSize), FACE_SIZE / glm::vec2(boardSize)};
}

glm::ivec2 AtlasCell(PieceShapeID shape) {
    return {(shape.column - 1) * 3 + shape.type % 3, (BASES_PER_SIDE - shape.row) * 3 + 2 - shape.type / 3};
}

TextureRect AtlasRect(PieceShapeID shape) {
    constexpr float SIDE = static_cast<float>(ATLAS_CELL_PIXELS) / ATLAS_PIXELS;
    return {(glm::vec2(AtlasCell(shape)) + ATLAS_SHIFT) * SIDE, glm::vec2(SIDE)};
}
