#include "engine/render/camera_effects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float OCCLUSION_REACH = 2.2f;  // In relief heights.
constexpr float MIN_OCCLUSION_PIXELS = 3;
constexpr float VIGNETTE_STRENGTH = 0.34f;
// Blur is measured in heights of the screen, so that it looks the same at any resolution.
constexpr float DEFOCUS_PER_FOCAL_LENGTH = 0.24f;
constexpr float SHUTTER_SHARE = 0.3f;

}  // namespace

const RenderTarget& CameraEffects::Apply(const View& view, const GraphicsSettings& settings, Programs& programs) {
    const bool layer = settings.postProcessLayer;
    const bool vignette = layer && settings.vignette;
    const glm::mat4 previous = std::exchange(previousClipFromWorld, view.clipFromWorld).value_or(view.clipFromWorld);
    leftMotionBlur = layer && settings.motionBlur && previous != view.clipFromWorld;
    const bool blurs = leftMotionBlur || settings.depthOfField;

    const RenderTarget& source = layer && settings.smaa ? SmoothEdges(programs) : scene;
    if (!blurs && !vignette && !settings.ambientOcclusion) return source;

    const RenderTarget* surroundings = settings.ambientOcclusion ? &AverageHeights(view, programs) : nullptr;
    QByteArrayList switches;
    if (blurs) switches << "BLUR";
    if (surroundings) switches << "OCCLUSION";
    Sized(finished).Bind();
    Program& lens = programs.UseFilter("lens.frag", switches).Set("source", source.Color());
    if (surroundings) lens.Set("surroundings", surroundings->Color());
    DescribeLens(lens, view, settings.depthOfField ? settings.focalLength * DEFOCUS_PER_FOCAL_LENGTH : 0);
    lens.Set("previousClipFromWorld", previous)
        .Set("shutter", leftMotionBlur ? SHUTTER_SHARE : 0)
        .Set("vignette", vignette ? VIGNETTE_STRENGTH : 0)
        .FillViewport();
    return *finished;
}

void CameraEffects::DescribeLens(Program& program, const View& view, float defocus) const {
    const float focusDistance = std::max(view.camera.focusDistance, view.camera.nearClip);
    view.DescribeHeights(program);
    program.Set("eye", view.camera.position)
        .Set("rayFromClip", glm::mat4(view.rayFromClip))
        .Set("screenHeight", glm::vec2(static_cast<float>(view.size.y) / view.size.x, 1))
        .Set("focusDistance", focusDistance)
        .Set("defocus", defocus / std::sqrt(focusDistance));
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
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glDepthFunc(GL_EQUAL);
    programs.UseFilter("smaa_weights.frag").Set("edges", edges->Color()).FillViewport();
    gl.glDepthFunc(GL_LESS);
    gl.glDisable(GL_DEPTH_TEST);

    Sized(smoothed).Bind();
    programs.UseFilter("smaa_blend.frag").Set("source", scene.Color()).Set("weights", weights->Color()).FillViewport();
    return *smoothed;
}

const RenderTarget& CameraEffects::AverageHeights(const View& view, Programs& programs) {
    const float pixels = OCCLUSION_REACH * view.lighting.reliefHeight * view.pixelsPerUnit;
    programs.BlurAlpha(scene, Sized(heightsAcross, 2), Sized(heights, 2), std::max(pixels, MIN_OCCLUSION_PIXELS));
    return *heights;
}

RenderTarget& CameraEffects::Sized(std::optional<RenderTarget>& target, int divisor) const {
    return target ? *target : target.emplace(glm::max(scene.Size() / divisor, 1));
}
