// Draws a world into a frame of its own, which can then be shown any number of times.
//
// Without camera effects the world is drawn straight into the window's frame as it is presented, which spares drawing a
// textured quad over the whole window. A world that changes from frame to frame is never shown twice, so it is copied
// only when a frame shows it unchanged: the first such frame draws it again.
#pragma once

#include <memory>

#include "engine/render/camera_effects.h"
#include "engine/render/shadow_map.h"

// Lives and dies with an OpenGL context current.
class Renderer {
public:
    // Whether `Draw` would give the frame that the window shows. Needs no context.
    bool IsUpToDate(const World& world, glm::ivec2 size) const;
    // Whether `Present` can show that frame again without a `Draw`.
    bool KeepsFrame() const { return frame != nullptr; }
    // Before the window's render pass. May leave the scene itself to `Present`.
    void Draw(const World& world, glm::ivec2 size);
    // Fills the bound framebuffer with the last frame, which must be of its size.
    void Present();

    // Frees everything but the programs, which are slow to build again.
    void ReleaseMemory();
    // Lets go of the driver's copies too, which the members alone would leave to it.
    ~Renderer() { ReleaseMemory(); }

private:
    struct Targets {
        Targets(glm::ivec2 size, int samples);

        int samples;
        RenderTarget scene;
        std::optional<MultiSampleTarget> multiSampled;
        CameraEffects effects{scene};
    };

    // Into the bound framebuffer.
    void DrawScene(const View& view);
    void DrawSceneInto(const View& view, const Targets& into);
    void DrawSceneIntoWindow(const View& view, bool keep);
    void UseMaterial(const Batch& batch, const View& view);
    // Has llvmpipe start each of its scenes again, so that none holds on to what has been released.
    void EmptySoftwareScenes();

    std::vector<DrawItem> items;
    std::optional<std::uint64_t> itemsRevision;  // Of the nodes, which often rest while the camera moves.

    const bool softwareRendering = IsSoftwareRenderer();
    const bool llvmpipe = IsLlvmpipe();
    Programs programs;
    std::optional<GpuAssets> assets;
    std::optional<ShadowMap> shadows;
    std::optional<Targets> targets;
    const RenderTarget* frame = nullptr;
    // Left by `Draw` for `Present`, and whether to keep it.
    std::optional<std::pair<View, bool>> sceneForWindow;
    std::uint64_t drawnRevision = 0;
};
