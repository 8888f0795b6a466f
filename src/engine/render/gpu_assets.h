// The GPU's copies of a world's meshes and pictures: uploaded when first drawn, freed when the world drops them.
#pragma once

#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/render/gl_objects.h"

class GpuAssets {
public:
    const Texture& Picture(const Material& material);
    const Texture& Relief(const Material& material);

    // With the program in use.
    void Draw(const Batch& batch);

    void KeepOnlyThoseOf(const std::vector<DrawItem>& items);

private:
    struct GpuMesh {
        explicit GpuMesh(const Mesh& mesh);

        VertexArray layout;
        Buffer vertices;
        Buffer indices;
        Buffer instances;
    };

    const Texture& Upload(const QImage& image, bool repeats);

    std::unordered_map<std::shared_ptr<const Mesh>, GpuMesh> meshes;
    std::unordered_map<qint64, Texture> textures;
};
