/*
 * Turns the world's visible nodes into batches of instances that share a mesh, a material and
 * translucency. CollectDrawItems gathers nodes without regard to the camera; MakeBatches drops
 * those out of view, chooses their detail, then groups and sorts them. Items point to the nodes'
 * visuals and batches to their materials, so neither may outlive these.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <tuple>

namespace {

// Tests the four sides of the view; its near and far ends cull too little to be worth it.
bool MayBeInView(const Bounds& bounds, const glm::mat4& clipRows) {
    const glm::vec4 center(bounds.Center(), 1);
    const glm::vec3 reach = bounds.Size() / 2.0f;
    for (const glm::vec4& side : {clipRows[0], -clipRows[0], clipRows[1], -clipRows[1]}) {
        // A point is in view while x and y lie between -w and w, so the row of w plus or minus
        // another row is a plane that is positive inside.
        const glm::vec4 plane = clipRows[3] + side;
        // Adds the box's reach towards the plane: a centre 0.5 outside with a reach of 0.4 still
        // gives -0.1, so the whole box is out.
        if (glm::dot(plane, center) + glm::dot(glm::abs(glm::vec3(plane)), reach) < 0) return false;
    }
    return true;
}

const std::shared_ptr<const Mesh>& ChooseDetail(const DrawItem& item, float pixelsPerUnit) {
    const glm::mat3x4& rows = item.instance.modelRows;
    // The length of the model's x axis, seen from above, is its scale: 0.5 at 100 pixels per unit
    // gives 50.
    const float pixels = pixelsPerUnit * glm::length(glm::vec2(rows[0].x, rows[1].x));
    const auto* mesh = &item.visual->mesh;
    while ((*mesh)->lowDetail && pixels < (*mesh)->minPixelsPerUnit) mesh = &(*mesh)->lowDetail;
    return *mesh;
}

}  // namespace

std::vector<DrawItem> CollectDrawItems(const World& world) {
    std::vector<DrawItem> items;
    world.root.ForEachActive([&](const Node& node) {
        const Visual& visual = node.GetVisual();
        if (!visual.mesh || !visual.material || visual.alpha <= 0) return;
        glm::mat4 model = node.LocalToWorld();
        // The lift follows the node's own z axis and scale: 0.5 on a node scaled by 2 raises it by
        // 1.
        model[3] += visual.lift * model[2];
        items.push_back({&visual,
                         {glm::mat3x4(glm::transpose(model)), visual.pictureRect, visual.atlasRect, visual.alpha},
                         visual.mesh->bounds.Transformed(model)});
    });
    return items;
}

std::vector<Batch> MakeBatches(const std::vector<DrawItem>& items, const glm::mat4& clipFromWorld,
                               float pixelsPerUnit) {
    const glm::mat4 clipRows = glm::transpose(clipFromWorld);
    std::vector<Batch> batches;
    std::map<std::tuple<const Mesh*, const Material*, bool>, size_t> places;
    for (const DrawItem& item : items) {
        if (!MayBeInView(item.bounds, clipRows)) continue;
        const auto& mesh = ChooseDetail(item, pixelsPerUnit);
        const Material* material = item.visual->material.get();
        const bool translucent = item.instance.alpha < 1;
        // The map holds an index, since a pointer to a batch would dangle once the vector grows.
        const auto [place, isNew] = places.try_emplace({mesh.get(), material, translucent}, batches.size());
        if (isNew) {
            batches.push_back({mesh,
                               material,
                               (material->cutOut || mesh->cutOut) && material->relief,
                               translucent,
                               item.bounds.max.z,
                               {}});
        }
        Batch& batch = batches[place->second];
        batch.top = std::max(batch.top, item.bounds.max.z);
        batch.instances.push_back(item.instance);
    }
    // Opaque batches come first, from the top down, so that depth testing can reject what they
    // cover. Translucent ones follow from the bottom up, to blend over what lies below. Opaque
    // tops of 1 and 3 with translucent ones of 5 and 2 are drawn as 3, 1, 2, 5.
    std::ranges::sort(batches, {}, [](const Batch& batch) {
        return std::pair(batch.translucent, batch.translucent ? batch.top : -batch.top);
    });
    return batches;
}
