// Draws a world into a frame of its own, which can then be shown any number of times.
#pragma once

#include <memory>

#include "engine/render/camera_effects.h"
#include "engine/render/shadow_map.h"

// Lives and dies with an OpenGL context current.
class Renderer {
public:
    // Whether `Draw` would give the frame that is already there. Needs no context.
    bool IsUpToDate(const World& world, glm::ivec2 size) const;
    void Draw(const World& world, glm::ivec2 size);
    // Fills the bound framebuffer with the last frame.
    void Present();

    // Frees everything but the programs, which are slow to build again.
    void ReleaseMemory();

private:
    struct Targets {
        Targets(glm::ivec2 size, int samples);

        int samples;
        RenderTarget scene;
        std::optional<MultiSampleTarget> multiSampled;
        CameraEffects effects{scene};
    };

    void DrawScene(const View& view);
    void UseMaterial(const Batch& batch, const View& view);

    std::vector<DrawItem> items;
    std::optional<std::uint64_t> itemsRevision;  // Of the nodes, which often rest while the camera moves.

    Programs programs;
    std::optional<GpuAssets> assets;
    std::optional<ShadowMap> shadows;
    std::optional<Targets> targets;
    const RenderTarget* frame = nullptr;
    std::uint64_t drawnRevision = 0;
};
