/*
 * Turns the drawn scene into the finished frame. Apply finds out which effects would show, smooths
 * the edges first, and then lets a single lens pass add blur, occlusion and vignette together.
 * Render targets are made when an effect first needs them, and kept. The last camera matrix is
 * carried from frame to frame, so each frame has to go through Apply or Skip; otherwise motion
 * blur would span more than one frame.
 */
#include "engine/render/camera_effects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float OCCLUSION_REACH = 2.2f;  // In relief heights.
constexpr float MIN_OCCLUSION_PIXELS = 3;
constexpr float VIGNETTE_STRENGTH = 0.34f;
// Blur is measured in heights of the screen, so that it looks the same at any resolution.
constexpr float DEFOCUS_PER_FOCAL_LENGTH = 0.2f;
constexpr float SHUTTER_SHARE = 0.3f;
constexpr float SHARP_DEPTH = 0.13f;  // As a share of the focus distance.
// Compared with the strongest blur in view times the screen's height: on 1000 lines, the limit is
// a blur of 0.0002 heights.
constexpr float LEAST_VISIBLE_BLUR_PIXELS = 0.2f;

// How far the nearest or furthest thing in view may lie outside the sharp depth, in the measure of lens.frag.
float GreatestMisfocus(const View& view, float sceneTop) {
    float greatest = 0;
    for (float screenEdge : {-1.0f, 1.0f}) {
        // How far the ray at this edge of the screen sinks per unit of depth. The floor keeps a
        // level or rising ray from dividing by zero or giving a negative depth.
        const float descent = std::max(-(view.rayFromClip * glm::vec3(0, screenEdge, 1)).z, 0.01f);
        for (float z : {view.lighting.groundLevel, sceneTop}) {
            const float depth = std::max((view.camera.position.z - z) / descent, view.camera.nearClip);
            // With the camera 10 above the plane and a descent of 0.8, the depth is 12.5. Focused
            // at 10, that is 0.2 off, or 0.07 beyond the sharp depth.
            greatest = std::max(greatest, std::abs(1 - view.camera.focusDistance / depth) - SHARP_DEPTH);
        }
    }
    return greatest;
}

}  // namespace

// The result is the scene or a target kept here, so a later call may draw over it.
const RenderTarget& CameraEffects::Apply(const View& view, const GraphicsSettings& settings, float sceneTop,
                                         Programs& programs) {
    const bool layer = settings.postProcessLayer;
    const bool vignette = layer && settings.vignette;
    // The first frame has no predecessor and is compared with itself, which gives no motion blur.
    const glm::mat4 previous = std::exchange(previousClipFromWorld, view.clipFromWorld).value_or(view.clipFromWorld);
    leftMotionBlur = layer && settings.motionBlur && previous != view.clipFromWorld;
    // Focusing four times as far away halves the blur, by the square root.
    const float defocus = settings.depthOfField
                              ? DEFOCUS_PER_FOCAL_LENGTH * settings.focalLength /
                                    std::sqrt(std::max(view.camera.focusDistance, view.camera.nearClip))
                              : 0;
    // Seen from straight above, everything is usually in focus.
    const bool blurs =
        leftMotionBlur || defocus * GreatestMisfocus(view, sceneTop) * view.size.y > LEAST_VISIBLE_BLUR_PIXELS;

    const RenderTarget& source = layer && settings.smaa ? SmoothEdges(programs) : scene;
    if (!blurs && !vignette && !settings.ambientOcclusion) return source;

    const RenderTarget* surroundings = settings.ambientOcclusion ? &AverageHeights(view, programs) : nullptr;
    QByteArrayList switches;
    if (blurs) switches << "BLUR";
    if (surroundings) switches << "OCCLUSION";
    Sized(finished).Bind();
    Program& lens = programs.UseFilter("lens.frag", switches).Set("source", source.Color());
    if (surroundings) lens.Set("surroundings", surroundings->Color());
    view.DescribeHeights(lens);
    lens.Set("eye", view.camera.position)
        .Set("rayFromClip", glm::mat4(view.rayFromClip))
        .Set("screenHeight", glm::vec2(static_cast<float>(view.size.y) / view.size.x, 1))
        .Set("focusDistance", view.camera.focusDistance)
        .Set("sharpDepth", SHARP_DEPTH)
        .Set("defocus", defocus)
        .Set("previousClipFromWorld", previous)
        .Set("shutter", leftMotionBlur ? SHUTTER_SHARE : 0)
        .Set("vignette", vignette ? VIGNETTE_STRENGTH : 0)
        .FillViewport();
    return *finished;
}

const RenderTarget& CameraEffects::SmoothEdges(Programs& programs) {
    auto& gl = GL();
    if (!edges) {
        Sized(edges).ShareDepthOf(scene);
        Sized(weights).ShareDepthOf(scene);
    }
    // The first pass marks the edges in the depth buffer, so that the costly second one runs only there.
    gl.glEnable(GL_DEPTH_TEST);
    gl.glClearColor(0, 0, 0, 0);
    edges->Bind();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    programs.UseFilter("smaa_edges.frag").Set("source", scene.Color()).FillViewport();
    weights->Bind();
    // Only the colour is cleared, because the depth buffer now holds the marks of the first pass.
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glDepthFunc(GL_EQUAL);
    programs.UseFilter("smaa_weights.frag").Set("edges", edges->Color()).FillViewport();
    // Back to OpenGL's default, so that later drawing does not inherit the test for equality.
    gl.glDepthFunc(GL_LESS);
    gl.glDisable(GL_DEPTH_TEST);

    Sized(smoothed).Bind();
    programs.UseFilter("smaa_blend.frag").Set("source", scene.Color()).Set("weights", weights->Color()).FillViewport();
    return *smoothed;
}

const RenderTarget& CameraEffects::AverageHeights(const View& view, Programs& programs) {
    // A relief of 0.1 units at 100 pixels per unit gives 22 pixels; one of 0.01 gives 2.2, which
    // is raised to 3.
    const float pixels = OCCLUSION_REACH * view.lighting.reliefHeight * view.pixelsPerUnit;
    programs.BlurAlpha(scene, Sized(heightsAcross, 2), Sized(heights, 2), std::max(pixels, MIN_OCCLUSION_PIXELS));
    return *heights;
}

RenderTarget& CameraEffects::Sized(std::optional<RenderTarget>& target, int divisor) const {
    // The size is settled when the target is made, and a later call ignores the divisor. Each
    // target therefore needs one fixed divisor and a scene that keeps its size. The minimum of 1
    // covers a scene one pixel wide, which would halve to 0.
    return target ? *target : target.emplace(glm::max(scene.Size() / divisor, 1));
}
