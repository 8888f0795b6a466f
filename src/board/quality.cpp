// The four quality modes, and the lens's focus. The automatic mode starts from the best and gives up one thing at a
// time while frames are slow.
#include <algorithm>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"

namespace {

// Applies the chosen quality mode to the scene's graphics settings, and moves the camera's focus
// while depth of field is on. ResetQuality is the one way into a mode, and it first stops a
// start-up task left from an earlier choice. In automatic mode that task sets the starting quality
// after a few frames, and UpdateQuality then calls DecreaseQuality whenever frames are too slow
// and the last step is long enough ago. Steps go only downwards; getting quality back takes
// another ResetQuality.
constexpr double DECREASE_QUALITY_INTERVAL = 5;
constexpr double START_UP_GRACE = 10;
constexpr int START_UP_FRAMES = 10;
constexpr int LOW_END_MEGABYTES = 2048;

constexpr float FOCUS_SPEED = 5;
constexpr float FOCAL_DISTANCE_ADJUSTMENT = 0.02f;
constexpr float FOCUS_TOLERANCE = 0.01f;

constexpr const char* MODE_KEY = "GraphicsQuality";
constexpr const char* MAX_FRAMERATE_KEY = "GraphicsMaxFramerate";
// Loading and saving both walk this table, so a new switch needs a row here to be remembered. The
// keys name stored values: renaming one loses the user's choice, and the switch falls back to on.
constexpr std::pair<const char*, bool BoardQuality::*> SWITCH_KEYS[] = {
    {"GraphicsDepthOfField", &BoardQuality::graphicsDepthOfField},
    {"GraphicsMotionBlur", &BoardQuality::graphicsMotionBlur},
    {"GraphicsAntialiasing", &BoardQuality::graphicsAntialiasing},
    {"GraphicsSoftShadows", &BoardQuality::graphicsSoftShadows},
    {"GraphicsHardShadows", &BoardQuality::graphicsHardShadows},
    {"GraphicsVignette", &BoardQuality::graphicsVignette},
    {"Graphics3DPieces", &BoardQuality::graphics3DPieces},
    {"GraphicsVSync", &BoardQuality::graphicsVSync}};

// In the order in which the automatic mode gives them up.
constexpr std::pair<const char*, bool GraphicsSettings::*> EFFECTS[] = {
    {"depth of field", &GraphicsSettings::depthOfField},
    {"motion blur", &GraphicsSettings::motionBlur},
    {"vignette", &GraphicsSettings::vignette},
    {"post process layer", &GraphicsSettings::postProcessLayer},
    {"ambient occlusion", &GraphicsSettings::ambientOcclusion}};

}  // namespace

void JigsawPuzzle::LoadGraphicsQuality() {
    graphicsQualityMode = static_cast<GraphicsQualityMode>(Preferences::GetInt(MODE_KEY));
    graphicsMaxFramerate = Preferences::GetInt(MAX_FRAMERATE_KEY, MAX_FRAMERATE);
    for (const auto& [key, field] : SWITCH_KEYS) this->*field = Preferences::GetInt(key, 1) != 0;
}

void JigsawPuzzle::SetGraphicsQuality(GraphicsQualityMode mode, int maxFramerate, bool depthOfField, bool motionBlur,
                                      bool antialiasing, bool softShadows, bool hardShadows, bool vignette,
                                      bool solidPieces, bool vSync) {
    graphicsQualityMode = mode;
    graphicsMaxFramerate = maxFramerate;
    graphicsDepthOfField = depthOfField;
    graphicsMotionBlur = motionBlur;
    graphicsAntialiasing = antialiasing;
    graphicsSoftShadows = softShadows;
    graphicsHardShadows = hardShadows;
    graphicsVignette = vignette;
    graphics3DPieces = solidPieces;
    graphicsVSync = vSync;

    // The switches are stored in each mode, though only ManualQuality applies them, so they are
    // still there when the user returns to manual.
    Preferences::SetInt(MODE_KEY, static_cast<int>(mode));
    Preferences::SetInt(MAX_FRAMERATE_KEY, maxFramerate);
    for (const auto& [key, field] : SWITCH_KEYS) Preferences::SetInt(key, this->*field);
    Preferences::Save();

    // The board holds a picture for exactly as long as a puzzle is open.
    if (!image.isNull()) ResetQuality();
}

void JigsawPuzzle::ResetQuality() {
    // An automatic mode that is still waiting must not override a newer choice.
    qualityTask.Stop();
    switch (graphicsQualityMode) {
        case GraphicsQualityMode::AUTO: qualityTask = StartTask(StartAutomaticQuality()); break;
        case GraphicsQualityMode::MANUAL: ManualQuality(); break;
        case GraphicsQualityMode::BEST: MaximumQuality(); break;
        case GraphicsQualityMode::FASTEST: MinimumQuality(); break;
    }
    // The other modes leave vertical sync off, whatever the user's switch says.
    scene.world.graphics.verticalSync = graphicsQualityMode == GraphicsQualityMode::MANUAL && graphicsVSync;
}

Task JigsawPuzzle::StartAutomaticQuality() {
    // Lies in the future to hold UpdateQuality off: the first step could come only after 10 + 5 =
    // 15 s. Once the start-up frames have passed, the time is set to the present and the wait
    // shrinks to 5 s.
    prevDecreaseQualityTime = Clock::Real() + START_UP_GRACE;
    Log("systemMemorySize: ", Screen::systemMemoryMegabytes);
    const bool lowEnd = Screen::systemMemoryMegabytes < LOW_END_MEGABYTES;
    SetUseSimplePieces(lowEnd);
    for (int frame = 0; frame < START_UP_FRAMES; ++frame) co_await NextFrame();

    lowEnd ? MinimumQuality() : MaximumQuality();
    // Starts the measured frame time from the target, not from the slow frames of start-up. A
    // limit of 60 gives 1/60; zero or less falls back on MAX_FRAMERATE, which also avoids dividing
    // by zero.
    deltaTime = 1.0f / (graphicsMaxFramerate > 0 ? graphicsMaxFramerate : MAX_FRAMERATE);
    prevDecreaseQualityTime = Clock::Real();
}

void JigsawPuzzle::ManualQuality() {
    GraphicsSettings& graphics = scene.world.graphics;
    Frame::targetRate = graphicsMaxFramerate;
    graphics.depthOfField = graphicsDepthOfField;
    // These three effects share the layer, so it has to be on if one of them is wanted.
    graphics.postProcessLayer = graphicsAntialiasing || graphicsMotionBlur || graphicsVignette;
    graphics.motionBlur = graphicsMotionBlur;
    graphics.smaa = graphicsAntialiasing;
    graphics.vignette = graphicsVignette;
    // Two switches act through other settings: hard shadows choose between the starting quality
    // level and level 0, and soft shadows turn ambient occlusion on or off.
    graphics.SetQualityLevel(graphicsHardShadows ? startQualityLevel : 0);
    graphics.ambientOcclusion = graphicsSoftShadows;
    SetUseSimplePieces(!graphics3DPieces);
}

void JigsawPuzzle::MaximumQuality() {
    // The user's own frame limit counts only in ManualQuality; here the target is the program's
    // maximum.
    Frame::targetRate = MAX_FRAMERATE;
    for (const auto& [name, effect] : EFFECTS) scene.world.graphics.*effect = true;
    scene.world.graphics.SetQualityLevel(startQualityLevel);
    SetUseSimplePieces(false);
}

void JigsawPuzzle::MinimumQuality() {
    Frame::targetRate = MAX_FRAMERATE;
    TurnOffGraphicsEffects();
    scene.world.graphics.SetQualityLevel(0);
    SetUseSimplePieces(true);
}

void JigsawPuzzle::TurnOffGraphicsEffects() {
    for (const auto& [name, effect] : EFFECTS) scene.world.graphics.*effect = false;
}

// The effect must be one from EFFECTS, because the search for its name is not checked. The result
// tells whether it was on, which lets DecreaseQuality pass over effects already given up.
bool JigsawPuzzle::TurnOffEffect(bool GraphicsSettings::* effect) {
    if (!std::exchange(scene.world.graphics.*effect, false)) return false;
    Log("Turning off ", std::ranges::find(EFFECTS, effect, [](const auto& entry) { return entry.second; })->first);
    return true;
}

// Takes one step for each call. With all five effects on and the level at 2, five calls turn off
// the effects, two more bring the level to 1 and 0, and further calls change nothing.
void JigsawPuzzle::DecreaseQuality() {
    prevDecreaseQualityTime = Clock::Real();
    for (const auto& [name, effect] : EFFECTS) {
        if (TurnOffEffect(effect)) return;
    }
    GraphicsSettings& graphics = scene.world.graphics;
    if (graphics.qualityLevel == 0) return;
    Log("Decreasing quality level from ", graphics.qualityLevel);
    graphics.SetQualityLevel(graphics.qualityLevel - 1);
}

void JigsawPuzzle::UpdateQuality() {
    if (graphicsQualityMode == GraphicsQualityMode::AUTO && GetFrameRate() < MIN_FRAMERATE &&
        Clock::Real() - prevDecreaseQualityTime >= DECREASE_QUALITY_INTERVAL) {
        DecreaseQuality();
    }
    if (scene.world.graphics.depthOfField) scene.world.camera.focusDistance = OnBeforeFocusEvent();
}

float JigsawPuzzle::OnBeforeFocusEvent() {
    const float target = FocusTarget();
    // A slow frame must not carry the focus past its target.
    focalDistance += (target - focalDistance) * std::min(FOCUS_SPEED * static_cast<float>(Clock::Delta()), 1.0f);
    // Each step covers a share of the gap, such as half of it for a frame of 0.1 s, so the focus
    // would creep towards its target without quite arriving.
    if (std::abs(target - focalDistance) < FOCUS_TOLERANCE) focalDistance = target;
    return focalDistance;
}

float JigsawPuzzle::FocusTarget() {
    const Camera& camera = scene.world.camera;
    if (ActivePiece() && ActiveIsPiece()) {
        // Depth along the line of sight, not distance, so a held piece at the edge of the view is
        // not focused too far away.
        return glm::dot(ActivePiece()->PivotPosition() - camera.position, camera.Forward());
    }
    const Ray sight{camera.position, camera.Forward()};
    const float toTable = glm::distance(camera.position, view.GetCameraTargetWorldPoint());
    const Piece* seen = Raycast(sight, [](Piece*) { return true; });
    // Where the sight meets no piece, or misses the body of the one found, the table's distance
    // stands in.
    return (seen ? seen->body.Raycast(sight).value_or(toTable) : toTable) + FOCAL_DISTANCE_ADJUSTMENT;
}
