/*
 * Keeps one set of buffers for each mesh and one texture for each image, made when a draw first
 * asks for them. Draw refills the mesh's instance buffer for every batch and issues a single
 * instanced call. KeepOnlyThoseOf compares both caches with the current items and frees the rest.
 */
#include "engine/render/gpu_assets.h"

#include <unordered_set>

namespace {

// Gives every material something to sample: its texture, else its pattern, else one white pixel.
// The white image is static so that its cache key stays the same and it is uploaded once.
const QImage& PictureOf(const Material& material) {
    static const QImage white = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    if (!material.texture.isNull()) return material.texture;
    return material.pattern ? material.pattern() : white;
}

// Declares the bound buffer's records as runs of floats, at the shader's locations from `location` on.
void DeclareAttributes(GLuint location, std::initializer_list<int> sizes, GLsizei stride, GLuint divisor) {
    // Sizes {3, 3, 2} from location 0 put locations 0, 1 and 2 at bytes 0, 12 and 24. The order
    // must match the fields of the record. A divisor of 0 advances per vertex, 1 per instance.
    size_t offset = 0;
    for (int size : sizes) {
        GL().glEnableVertexAttribArray(location);
        GL().glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        GL().glVertexAttribDivisor(location++, divisor);
        offset += size * sizeof(float);
    }
}

template <typename T>
void Fill(GLenum target, const Buffer& buffer, const std::vector<T>& values, GLenum usage) {
    GL().glBindBuffer(target, buffer);
    GL().glBufferData(target, values.size() * sizeof(T), values.data(), usage);
}

}  // namespace

GpuAssets::GpuMesh::GpuMesh(const Mesh& mesh) {
    // The vertex array records the index buffer and the attribute pointers, so it must be bound
    // before either is set.
    GL().glBindVertexArray(layout);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, mesh.indices, GL_STATIC_DRAW);
    Fill(GL_ARRAY_BUFFER, vertices, mesh.vertices, GL_STATIC_DRAW);
    DeclareAttributes(0, {3, 3, 2}, sizeof(Vertex), 0);
    GL().glBindBuffer(GL_ARRAY_BUFFER, instances);
    DeclareAttributes(3, {4, 4, 4, 4, 4, 1}, sizeof(Instance), 1);
}

const Texture& GpuAssets::Picture(const Material& material) {
    return Upload(PictureOf(material), material.texture.isNull());
}

const Texture& GpuAssets::Relief(const Material& material) { return Upload(material.relief(), false); }

const Texture& GpuAssets::Upload(const QImage& image, bool repeats) {
    // The texture is built only if the key is new; for a known image `repeats` has no effect.
    // References stay good while other textures are added, so a caller can hold a picture while
    // its relief uploads.
    return textures.try_emplace(image.cacheKey(), image, repeats).first->second;
}

void GpuAssets::Draw(const Batch& batch) {
    const GpuMesh& mesh = meshes.try_emplace(batch.mesh, *batch.mesh).first->second;
    GL().glBindVertexArray(mesh.layout);
    // The buffer keeps its name, so the recorded attribute pointers still apply. Draws already
    // issued keep the old contents, which lets several batches share a mesh within a frame.
    Fill(GL_ARRAY_BUFFER, mesh.instances, batch.instances, GL_STREAM_DRAW);
    GL().glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indices.size(), GL_UNSIGNED_SHORT, nullptr,
                                 batch.instances.size());
}

void GpuAssets::KeepOnlyThoseOf(const std::vector<DrawItem>& items) {
    std::unordered_set<const Material*> materials;
    std::unordered_set<qint64> images;
    for (const DrawItem& item : items) {
        const Material& material = *item.visual->material;
        if (!materials.insert(&material).second) continue;
        images.insert(PictureOf(material).cacheKey());
        if (material.relief) images.insert(material.relief().cacheKey());
    }
    std::erase_if(textures, [&](const auto& entry) { return !images.contains(entry.first); });
    // A count of 1 means that the map's own key is the last owner.
    std::erase_if(meshes, [](const auto& entry) { return entry.first.use_count() == 1; });
}
