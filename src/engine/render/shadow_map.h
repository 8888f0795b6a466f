// Shadows of things that lie on level ground.
//
// The map is sheared along the light onto the ground and holds the height of the highest caster. Level surfaces then
// have one value all over, so the map can be blurred ahead of time and a soft shadow costs a single sample. It is kept
// from frame to frame, and only the part where something has moved is drawn again.
#pragma once

#include <optional>

#include "engine/render/gpu_assets.h"
#include "engine/render/programs.h"
#include "engine/render/view.h"

class ShadowMap {
public:
    void Update(const View& view, const GraphicsSettings& settings, const std::vector<DrawItem>& items,
                GpuAssets& assets, Programs& programs);

    // Sets the uniforms with which surface.frag reads the map.
    void Describe(Program& program) const;

private:
    // The part of the ground that the map covers.
    struct Coverage {
        glm::vec2 origin{0};
        float texelSize = 0;
        glm::ivec2 texels{0};
        Lighting lighting;

        static Coverage Fit(const View& view, const GraphicsSettings& settings);
        // Onto the texels from `first` up to `last`, with the height above the ground as z.
        glm::mat4 ClipFromWorld(glm::ivec2 first, glm::ivec2 last) const;
        bool operator==(const Coverage&) const = default;
    };

    void DrawCasters(const std::vector<Batch>& batches, const View& view, GpuAssets& assets, Programs& programs);
    void Redraw(glm::ivec2 first, glm::ivec2 last, const View& view, GpuAssets& assets, Programs& programs);

    Coverage coverage;
    std::vector<DrawItem> casters;
    std::optional<RenderTarget> sharp;
    std::optional<RenderTarget> aloftAcross, aloft;
    std::optional<RenderTarget> blurred;
};
