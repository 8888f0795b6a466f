#include "board/dressing.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/scalar_constants.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "board/box_faces.h"
#include "board/patterns.h"
#include "board/piece_atlas.h"
#include "engine/world/noise.h"

namespace {

constexpr glm::vec3 ACCENT = glm::vec3(0xFD, 0x97, 0x32) / 255.0f;
// Grey-brown board, pressed from recycled paper.
constexpr glm::vec3 CARDBOARD{0.5f, 0.45f, 0.37f};

constexpr float TABLE_REACH = 24;
constexpr float FELT_REPEATS_PER_UNIT = 0.8f;
constexpr float PRINT_UNITS_PER_UNIT = 2300;

// As the screen shows them from above.
constexpr glm::vec3 RIGHT{-1, 0, 0};
constexpr glm::vec3 AWAY{0, 1, 0};
constexpr glm::vec3 UP{0, 0, 1};

// Adds the side of a cuboid on which a picture has these directions.
void AddFace(Mesh& mesh, const Bounds& cuboid, glm::vec3 right, glm::vec3 up, glm::vec2 uvSpan = glm::vec2(1)) {
    const glm::vec3 normal = glm::cross(up, right);
    const int first = static_cast<int>(mesh.vertices.size());
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec3 way = (corner.x - 0.5f) * right + (corner.y - 0.5f) * up + 0.5f * normal;
        mesh.vertices.push_back({cuboid.Center() + way * cuboid.Size(), normal, corner * uvSpan});
    }
    mesh.AddQuad(first, first + 1, first + 2, first + 3);
}

float Share(int band, int what) { return 0.5f + 0.5f * WhiteNoise(band, what); }

// A level quad that shows all the wood's boards side by side, the lowest being `first`, from `start` along them for
// `repeats` of their length. Where `flips` is negative, they are turned end for end or side for side; the texture
// repeats across the boards as well, so any board can come first.
void AddBoards(Mesh& mesh, const Bounds& place, int first, float start, float repeats, glm::vec2 flips) {
    const float bottom = flips.y > 0 ? 1 - (first + 1.0f) / WOOD_BOARDS : 1 - static_cast<float>(first) / WOOD_BOARDS;
    const int firstVertex = static_cast<int>(mesh.vertices.size());
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        // As in AddFace, u runs along RIGHT.
        const glm::vec3 position{glm::mix(place.max.x, place.min.x, corner.x),
                                 glm::mix(place.min.y, place.max.y, corner.y), 0};
        mesh.vertices.push_back({position, UP, {start + flips.x * repeats * corner.x, bottom + flips.y * corner.y}});
    }
    mesh.AddQuad(firstVertex, firstVertex + 1, firstVertex + 2, firstVertex + 3);
}

std::shared_ptr<const Mesh> Finish(Mesh mesh) {
    mesh.RecalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh));
}

struct ProfilePoint {
    glm::vec2 place;  // Distance from the axis, and height along it.
    glm::vec2 normal;
};

// A ball with a cone that meets it smoothly, from the crown down to the tip at the origin.
std::vector<ProfilePoint> PinProfile() {
    constexpr int BALL_STEPS = 12;
    constexpr float RADIUS = 0.8f;
    constexpr float CENTER = 2.3f;
    const float tangent = glm::acos(-RADIUS / CENTER);
    std::vector<ProfilePoint> profile;
    for (int step = 0; step <= BALL_STEPS; ++step) {
        const float angle = tangent * step / BALL_STEPS;
        const glm::vec2 normal(glm::sin(angle), glm::cos(angle));
        profile.push_back({glm::vec2(0, CENTER) + RADIUS * normal, normal});
    }
    profile.push_back({{0, 0}, profile.back().normal});
    return profile;
}

}  // namespace

std::shared_ptr<Material> MakePieceMaterial(PieceForm form) {
    return std::make_shared<Material>(
        Material{.gloss = 0.07f, .relief = PieceRelief, .bareColor = CARDBOARD, .cutOut = form == PieceForm::Flat});
}

std::shared_ptr<Material> MakeSelectedPieceMaterial(PieceForm form) {
    auto material = MakePieceMaterial(form);
    material->emission = ACCENT;
    return material;
}

// In bands of all the wood's boards. Each band starts from a board of its own, may lie either way round, and is slid
// along and stretched by its own amount, so that the boards never line up as they did in the band before. A band
// rather than a board is a quad because a software renderer shades the pixels along a quad's edges once for each side.
std::shared_ptr<const Mesh> MakeTableMesh(float boardWidth) {
    const float bandWidth = boardWidth * WOOD_BOARDS;
    const int bands = static_cast<int>(std::ceil(TABLE_REACH / bandWidth));
    Mesh mesh;
    int lastTop = -1;
    for (int band = -bands; band < bands; ++band) {
        const glm::vec2 flips = glm::sign(glm::vec2(WhiteNoise(band, 1), WhiteNoise(band, 2)));
        int first = static_cast<int>(Share(band, 3) * WOOD_BOARDS) % WOOD_BOARDS;
        // A board never lies beside itself.
        if (first == lastTop) first = (first + WOOD_BOARDS / 2) % WOOD_BOARDS;
        lastTop = (first + (flips.y > 0 ? 1 : WOOD_BOARDS - 1)) % WOOD_BOARDS;
        const float length = boardWidth * WOOD_BOARD_LENGTH * std::lerp(0.85f, 1.25f, Share(band, 4));
        const Bounds place{{-TABLE_REACH, band * bandWidth, 0}, {TABLE_REACH, (band + 1) * bandWidth, 0}};
        AddBoards(mesh, place, first, Share(band, 5), 2 * TABLE_REACH / length, flips);
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Material> MakeTableMaterial() {
    return std::make_shared<Material>(Material{.pattern = WoodPattern, .gloss = 0.16f, .castsShadow = false});
}

std::shared_ptr<const Mesh> MakeMatMesh() {
    const Bounds cube{{-0.5f, -0.5f, -1}, {0.5f, 0.5f, 0}};
    Mesh mesh;
    AddFace(mesh, cube, RIGHT, AWAY, glm::vec2(FELT_REPEATS_PER_UNIT));
    for (glm::vec3 right : {RIGHT, AWAY, -RIGHT, -AWAY}) AddFace(mesh, cube, right, UP);
    return Finish(std::move(mesh));
}

std::shared_ptr<Material> MakeMatMaterial() {
    return std::make_shared<Material>(Material{.pattern = FeltPattern, .gloss = 0.08f});
}

std::shared_ptr<const Mesh> MakePictureMesh() {
    Mesh mesh;
    AddFace(mesh, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, RIGHT, AWAY);
    return Finish(std::move(mesh));
}

Bounds BoxBounds() {
    const glm::vec3 size =
        glm::vec3(BOX_TOP_SIZE.width(), BOX_TOP_SIZE.height(), BOX_SIDE_HEIGHT) / PRINT_UNITS_PER_UNIT;
    return {{-size.x / 2, -size.y / 2, 0}, {size.x / 2, size.y / 2, size.z}};
}

std::shared_ptr<const Mesh> MakeBoxMesh(BoxFace face) {
    Mesh mesh;
    if (face == BoxFace::Top) {
        AddFace(mesh, BoxBounds(), RIGHT, AWAY);
    } else {
        const glm::vec3 along = face == BoxFace::Side1 ? RIGHT : AWAY;
        for (glm::vec3 right : {along, -along}) AddFace(mesh, BoxBounds(), right, UP);
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Material> MakeBoxMaterial() { return std::make_shared<Material>(Material{.gloss = 0.06f}); }

std::shared_ptr<const Mesh> MakeMarkerMesh() {
    constexpr int SEGMENTS = 24;
    constexpr glm::vec3 TIP{0, 0, -2.0f / 3};
    // Leaning away, the pin shows its length to a camera overhead.
    const glm::mat3 lean = EulerRotation({-45, 0, 0});
    const glm::mat3 unturn = glm::transpose(glm::mat3(EulerRotation(MARKER_ROTATION)));
    Mesh mesh;
    for (const auto& [place, normal] : PinProfile()) {
        const int ring = static_cast<int>(mesh.vertices.size());
        for (int i = 0; i < SEGMENTS; ++i) {
            const float angle = 2 * glm::pi<float>() * i / SEGMENTS;
            const glm::vec3 outwards = glm::cos(angle) * RIGHT + glm::sin(angle) * AWAY;
            mesh.vertices.push_back({unturn * (TIP + lean * (place.x * outwards + place.y * UP)),
                                     unturn * lean * (normal.x * outwards + normal.y * UP)});
            const int next = (i + 1) % SEGMENTS;
            if (ring > 0) mesh.AddQuad(ring - SEGMENTS + i, ring + i, ring + next, ring - SEGMENTS + next);
        }
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Material> MakeMarkerMaterial() {
    return std::make_shared<Material>(Material{.color = {ACCENT * 0.8f, 1}, .gloss = 0.2f, .emission = ACCENT * 0.15f});
}
