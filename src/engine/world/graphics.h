// How well a world is drawn. Plain data: the renderer reads it each frame.
#pragma once

#include <array>
#include <glm/vec3.hpp>

enum class ShadowProjection {
    StableFit,  // The shadow map covers more than the view and moves in steps, so shadows hold still.
    CloseFit,   // It covers exactly the view: sharper, but drawn anew whenever the camera moves.
};

struct QualityLevel {
    int shadowMapSize;  // 0 for no shadows.
    int multiSamples;
};

constexpr std::array<QualityLevel, 4> QUALITY_LEVELS = {{{0, 0}, {1024, 0}, {2048, 0}, {2048, 4}}};
constexpr int HIGHEST_QUALITY_LEVEL = QUALITY_LEVELS.size() - 1;

struct GraphicsSettings {
    bool depthOfField = false;
    float focalLength = 0.04f;  // A longer lens blurs more.
    bool ambientOcclusion = false;

    // The next three take effect only while the layer is on.
    bool postProcessLayer = false;
    bool motionBlur = false;
    bool vignette = false;
    bool smaa = true;

    int qualityLevel = HIGHEST_QUALITY_LEVEL;
    int multiSamples = QUALITY_LEVELS[HIGHEST_QUALITY_LEVEL].multiSamples;
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
    bool verticalSync = false;

    // Also resets what the level decides.
    void SetQualityLevel(int level) {
        qualityLevel = level;
        multiSamples = QUALITY_LEVELS[level].multiSamples;
        shadowProjection = ShadowProjection::StableFit;
    }

    bool operator==(const GraphicsSettings&) const = default;
};

// One distant lamp over a level ground.
struct Lighting {
    glm::vec3 towardsLamp{0.43f, 0.45f, 0.78f};
    float groundLevel = 0;
    // How thick the thinnest things on the ground are. Shadows and ambient occlusion are finest at this scale.
    float reliefHeight = 0.01f;

    bool operator==(const Lighting&) const = default;
};
