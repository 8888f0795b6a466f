#pragma once

#include "engine/world/graphics.h"

// The player's choices of how the board looks, and what the automatic mode and the lens keep track of.
struct BoardQuality {
    enum class GraphicsQualityMode { AUTO = 0, MANUAL = 1, BEST = 2, FASTEST = 3 };

    static constexpr int MAX_FRAMERATE = 40;
    static constexpr int MIN_FRAMERATE = 30;  // Below this the automatic mode steps down.

    GraphicsQualityMode graphicsQualityMode = GraphicsQualityMode::AUTO;
    int graphicsMaxFramerate = MAX_FRAMERATE;  // 0 or less for no cap.
    bool graphicsDepthOfField = true;
    bool graphicsMotionBlur = true;
    bool graphicsAntialiasing = true;
    bool graphicsSoftShadows = true;  // Ambient occlusion.
    bool graphicsHardShadows = true;
    bool graphicsVignette = true;
    bool graphics3DPieces = true;
    bool graphicsVSync = true;

    int startQualityLevel = HIGHEST_QUALITY_LEVEL;
    double prevDecreaseQualityTime = 0;  // A time in the future holds the steps off.
    float focalDistance = 1;
};
