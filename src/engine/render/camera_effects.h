// What happens to a frame after the scene is drawn: ambient occlusion, anti-aliasing and the lens.
//
// The scene leaves each pixel's height above the ground in its alpha channel. With the ray through the pixel that is
// its position, so one sample gives these passes both colour and depth.
#pragma once

#include <optional>

#include "engine/render/programs.h"
#include "engine/render/view.h"

class CameraEffects {
public:
    // The effects share the scene's depth buffer, and spoil it.
    explicit CameraEffects(const RenderTarget& scene) : scene(scene) {}

    // The finished frame, which is the scene itself when no effect is on.
    const RenderTarget& Apply(const View& view, const GraphicsSettings& settings, float sceneTop, Programs& programs);

    // For a frame that is drawn without them.
    void Skip(const View& view) {
        previousClipFromWorld = view.clipFromWorld;
        leftMotionBlur = false;
    }

    // Whether the last frame shows motion, and so must not stay on screen once the camera rests.
    bool LeftMotionBlur() const { return leftMotionBlur; }

private:
    const RenderTarget& SmoothEdges(Programs& programs);
    const RenderTarget& AverageHeights(const View& view, Programs& programs);
    RenderTarget& Sized(std::optional<RenderTarget>& target, int divisor = 1) const;

    const RenderTarget& scene;
    std::optional<RenderTarget> edges, weights, smoothed;
    std::optional<RenderTarget> heightsAcross, heights;
    std::optional<RenderTarget> finished;
    std::optional<glm::mat4> previousClipFromWorld;
    bool leftMotionBlur = false;
};
