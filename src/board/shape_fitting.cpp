/*
 * Makes low-detail piece shapes fill the same space and show the same part of the picture as the
 * full-detail ones. Both sets are trees matched by name, so names with a suffix have to go through
 * ModifyJigsawLOD_Rename first. ModifyJigsawLOD_Vertices then walks the full tree and replaces
 * each matching mesh with a fitted copy.
 */
#include "board/shape_fitting.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace {

constexpr float LEAST_PICTURE_COORDINATE = 0.000001f;

// The texture coordinate on one axis at the vertex that lies furthest in `direction`. Those of bare faces do not count.
float CoordinateAtEnd(const Mesh& mesh, int axis, float direction) {
    // Starting from the lowest float lets the first vertex count in either direction. A direction
    // of -1 flips the signs, so the same loop finds the lower end.
    float furthest = std::numeric_limits<float>::lowest();
    float coordinate = 0;
    for (const Vertex& vertex : mesh.vertices) {
        if (direction * vertex.position[axis] <= furthest) continue;
        furthest = direction * vertex.position[axis];
        if (vertex.uv[axis] != 0 && vertex.uv[axis] != 1) coordinate = vertex.uv[axis];
    }
    return coordinate;
}

// From 0 to 1 on each axis. A mesh without thickness is a piece's top, so it counts as the upper end.
glm::vec3 ShareOfBounds(glm::vec3 point, const Bounds& bounds) {
    glm::vec3 share(1);
    for (int axis = 0; axis < 3; ++axis) {
        // On an axis from 2 to 6, a point at 3 has a share of 0.25. The test also keeps a flat
        // axis from dividing by zero.
        if (bounds.Size()[axis] > 0) share[axis] = (point[axis] - bounds.min[axis]) / bounds.Size()[axis];
    }
    return share;
}

Mesh Fitted(Mesh mesh, const Mesh& full) {
    const glm::vec2 uvAtLeast(CoordinateAtEnd(full, 0, -1), CoordinateAtEnd(full, 1, -1));
    const glm::vec2 uvAtGreatest(CoordinateAtEnd(full, 0, 1), CoordinateAtEnd(full, 1, 1));
    for (Vertex& vertex : mesh.vertices) {
        // Shares are taken against the bounds from before the fitting, which stay unchanged until
        // the loop is done; recalculating them earlier would shift the later vertices.
        const glm::vec3 share = ShareOfBounds(vertex.position, mesh.bounds);
        const bool hasPicture = std::max(vertex.uv.x, vertex.uv.y) > LEAST_PICTURE_COORDINATE;
        vertex.position = glm::mix(full.bounds.min, full.bounds.max, share);
        // If the full mesh runs from 0.2 to 0.6 in the picture, a share of 0.25 gives 0.3. Bare
        // vertices go back to exactly 0.
        vertex.uv = hasPicture ? glm::mix(uvAtLeast, uvAtGreatest, glm::vec2(share)) : glm::vec2(0);
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace

ShapeObject MakeShapeSet(PieceDetail detail) {
    ShapeObject set;
    for (PieceShapeID shape : AllPieceShapes()) {
        const QString baseName = QString::number(shape.row) + QString::number(shape.column);
        // Type 0 opens a new parent and later types join the last one, so AllPieceShapes must list
        // type 0 first for each row and column.
        if (shape.type == 0) set.children.push_back({baseName});
        set.children.back().children.push_back({baseName + EDGE_TYPE_NAMES[shape.type], PieceMesh(shape, detail)});
    }
    return set;
}

void ModifyJigsawLOD_Rename(ShapeObject& object) {
    if (object.name.contains('.')) {
        // Keeps what stands before the first dot: "12.001" becomes "12".
        object.name = object.name.section('.', 0, 0);
        Log("Renamed to ", object.name);
    }
    for (ShapeObject& child : object.children) ModifyJigsawLOD_Rename(child);
}

Bounds ModifyJigsawLOD_Vertices(const ShapeObject& full, ShapeObject& lowDetail,
                                const std::shared_ptr<const Material>& material) {
    lowDetail.position = full.position;
    lowDetail.rotation = full.rotation;
    lowDetail.scale = full.scale;
    Bounds bounds;
    if (full.mesh && lowDetail.mesh) {
        // Meshes are shared and constant, so a fitted copy takes the old one's place and other
        // holders of it see no change.
        lowDetail.mesh = std::make_shared<const Mesh>(Fitted(*lowDetail.mesh, *full.mesh));
        lowDetail.material = material;
        bounds = full.mesh->bounds;
    }
    for (const ShapeObject& child : full.children) {
        const auto counterpart = std::ranges::find(lowDetail.children, child.name, &ShapeObject::name);
        if (counterpart == lowDetail.children.end()) {
            Log("No LOD object found with name '", child.name, "'");
            // The whole branch is skipped, and its bounds are missing from the result.
            continue;
        }
        const Bounds childBounds = ModifyJigsawLOD_Vertices(child, *counterpart, material);
        bounds.Include(childBounds.min);
        bounds.Include(childBounds.max);
    }
    return bounds;
}
