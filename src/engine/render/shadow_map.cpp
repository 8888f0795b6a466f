/*
 * Keeps a height map of shadow casters and redraws as little of it as a frame allows. Update
 * filters the casters and fits a Coverage to the ground in view, then redraws the whole map if the
 * fit or the light has changed, or else just the box around casters that differ from the last
 * call's. Redraw fills sharp first, then the two smaller aloft targets, then blurred, which
 * Describe hands to the shader.
 */
#include "engine/render/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>

namespace {

constexpr float TALLEST_CASTER = 16;
// Shadows of what is aloft spread this far, in relief heights within limits, and are blurred at a lower
// resolution.
constexpr float PENUMBRA = 2.5f;
constexpr float MIN_PENUMBRA_TEXELS = 5;
constexpr float MAX_PENUMBRA_TEXELS = 20;
constexpr int PENUMBRA_DIVISOR = 4;
// The margin redrawn around a change, 20 + 3 * 4 = 32 texels. It follows the widest penumbra,
// because a moved caster alters blurred texels beyond its own edge.
constexpr float BLUR_REACH = MAX_PENUMBRA_TEXELS + 3 * PENUMBRA_DIVISOR;
// A stable fit moves in steps of this share of the map, and grows in steps of this factor.
constexpr int STEPS_PER_MAP = 8;
constexpr float GROWTH_STEP = 1.25f;

// A ray that misses the ground ends at shadowDistance instead, so the box stays finite when the
// horizon is in view.
Bounds VisibleGround(const View& view) {
    const glm::vec3 middle = view.GroundPoint({0, 0}, view.camera.shadowDistance);
    Bounds ground{middle, middle};
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        ground.Include(view.GroundPoint(corner, view.camera.shadowDistance));
    }
    return ground;
}

// Holds every caster that is in only one of the lists, or differs between them.
std::optional<Bounds> ChangedSpace(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after) {
    std::optional<Bounds> space;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && before[i].instance == after[i].instance &&
            before[i].bounds.max == after[i].bounds.max) {
            continue;
        }
        // Both bounds count: the old place must lose its shadow and the new one receive it.
        for (const auto* list : {&before, &after}) {
            if (i >= list->size()) continue;
            const Bounds& bounds = (*list)[i].bounds;
            if (!space) space = bounds;
            space->Include(bounds.min);
            space->Include(bounds.max);
        }
    }
    return space;
}

}  // namespace

ShadowMap::Coverage ShadowMap::Coverage::Fit(const View& view, const GraphicsSettings& settings) {
    const int side = QUALITY_LEVELS[settings.qualityLevel].shadowMapSize;
    const int step = side / STEPS_PER_MAP;
    const Bounds ground = VisibleGround(view);
    const glm::vec2 extent = glm::max(glm::vec2(ground.Size()), view.camera.nearClip);
    const float longest = std::max(extent.x, extent.y);

    Coverage fit{ground.min, longest / side, {}, view.lighting};
    int spareSteps = 0;
    if (settings.shadowProjection == ShadowProjection::StableFit) {
        spareSteps = 1;
        // Dividing by side - step leaves room for the spare step. With side 2048, step 256 and
        // longest 20, the ratio 20 / 1792 rounds up to 1.25^-20, about 0.0115 units per texel. A
        // step is then 2.95 units, so 20 units take 7 steps, and the spare makes 2048 texels.
        fit.texelSize = std::pow(GROWTH_STEP, std::ceil(std::log(longest / (side - step)) / std::log(GROWTH_STEP)));
        // Rounding down moves the origin by up to a step, which the spare step makes up for at the
        // far edge. Small camera moves thus give an equal fit and no full redraw.
        fit.origin = glm::floor(fit.origin / (fit.texelSize * step)) * (fit.texelSize * step);
    }
    fit.texels = glm::min((glm::ivec2(glm::ceil(extent / (fit.texelSize * step))) + spareSteps) * step, side);
    return fit;
}

// Shifts each point along the light by its height above the ground. With towardsLamp (1, 0, 2),
// the slant is (-0.5, 0), so a point 4 above the ground lands 2 to the left. The lamp must not be
// level with the horizon, as its z is a divisor.
glm::mat4 ShadowMap::Coverage::ClipFromWorld(glm::ivec2 first, glm::ivec2 last) const {
    const glm::vec2 slant = -glm::vec2(lighting.towardsLamp) / lighting.towardsLamp.z;
    glm::mat4 ontoGround(1);
    ontoGround[2] = {slant, 1, 0};
    ontoGround[3] = -lighting.groundLevel * ontoGround[2] + glm::vec4(0, 0, 0, 1);
    const glm::vec2 low = origin + glm::vec2(first) * texelSize;
    const glm::vec2 high = origin + glm::vec2(last) * texelSize;
    return glm::ortho(low.x, high.x, low.y, high.y, -TALLEST_CASTER, TALLEST_CASTER) * ontoGround;
}

void ShadowMap::Update(const View& view, const GraphicsSettings& settings, const std::vector<DrawItem>& items,
                       GpuAssets& assets, Programs& programs) {
    const std::vector<DrawItem> previous = std::exchange(casters, {});
    std::ranges::copy_if(items, std::back_inserter(casters), [](const DrawItem& item) {
        return item.visual->material->castsShadow && item.instance.alpha > 0.5f;
    });

    if (const Coverage fit = Coverage::Fit(view, settings); fit != coverage) {
        if (fit.texels != coverage.texels) {
            sharp.emplace(fit.texels);
            aloftAcross.emplace(fit.texels / PENUMBRA_DIVISOR);
            aloft.emplace(fit.texels / PENUMBRA_DIVISOR);
            blurred.emplace(fit.texels);
        }
        coverage = fit;
        Redraw({0, 0}, coverage.texels, view, assets, programs);
    } else if (const auto changed = ChangedSpace(previous, casters)) {
        const Bounds clip = changed->Transformed(coverage.ClipFromWorld({0, 0}, coverage.texels));
        // From clip space to whole texels, kept on the map. On a map 2048 wide, -0.5 with the
        // lower margin becomes 512 - 32 = 480. A change wholly off the map gives an empty range,
        // which Redraw skips.
        const auto texel = [&](glm::vec2 point, float margin) {
            const glm::vec2 texels = coverage.texels;
            return glm::ivec2(glm::clamp((point + 1.0f) / 2.0f * texels + margin, glm::vec2(0), texels));
        };
        Redraw(texel(clip.min, -BLUR_REACH), texel(clip.max, BLUR_REACH), view, assets, programs);
    }
}

void ShadowMap::Redraw(glm::ivec2 first, glm::ivec2 last, const View& view, GpuAssets& assets, Programs& programs) {
    if (first.x >= last.x || first.y >= last.y) return;
    const auto scissor = [&](int divisor) {
        const glm::ivec2 size = last / divisor - first / divisor;
        GL().glScissor(first.x / divisor, first.y / divisor, size.x, size.y);
    };
    // The scissor also limits glClear, so texels outside the part keep what earlier calls drew.
    GL().glEnable(GL_SCISSOR_TEST);
    scissor(1);
    // The blur hides the finer half of a caster's detail.
    DrawCasters(MakeBatches(casters, coverage.ClipFromWorld(first, last), 0.5f / coverage.texelSize), view, assets,
                programs);
    scissor(PENUMBRA_DIVISOR);
    const float penumbra = PENUMBRA * view.lighting.reliefHeight / coverage.texelSize;
    programs.BlurAlpha(*sharp, *aloftAcross, *aloft, std::clamp(penumbra, MIN_PENUMBRA_TEXELS, MAX_PENUMBRA_TEXELS));
    scissor(1);
    blurred->Bind();
    programs.UseFilter("shadow_blur.frag").Set("source", sharp->Color()).Set("aloft", aloft->Color()).FillViewport();
    GL().glDisable(GL_SCISSOR_TEST);
}

void ShadowMap::DrawCasters(const std::vector<Batch>& batches, const View& view, GpuAssets& assets,
                            Programs& programs) {
    auto& gl = GL();
    sharp->Bind();
    gl.glClearColor(0, 0, 0, 0);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glEnable(GL_BLEND);
    // The greater value wins, so overlapping casters leave the highest one whatever order the
    // batches come in. This relies on the clear to zero above.
    gl.glBlendEquation(GL_MAX);
    for (const Batch& batch : batches) {
        QByteArrayList switches;
        if (batch.cutOut) switches << "CUT_OUT";
        Program& program = programs.Use("caster.vert", "caster.frag", switches);
        if (batch.cutOut) program.Set("relief", assets.Relief(*batch.material));
        view.DescribeHeights(program.Set("clipFromWorld", coverage.ClipFromWorld({0, 0}, coverage.texels)));
        assets.Draw(batch);
    }
    gl.glBlendEquation(GL_FUNC_ADD);
    gl.glDisable(GL_BLEND);
}

// Needs an earlier Update, since blurred is empty until then.
void ShadowMap::Describe(Program& program) const {
    program.Set("shadowMap", blurred->Color()).Set("shadowFromWorld", coverage.ClipFromWorld({0, 0}, coverage.texels));
}
