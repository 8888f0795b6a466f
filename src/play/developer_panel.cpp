// An administrator's tools for trying out board sizes and graphics effects. Nothing chosen here is stored.
#include "app/main.h"
#include "play/vdk_jigsaw.h"

namespace {

constexpr int MIN_SIDE = 2;
constexpr int MAX_SIDE = 100;

// Each starts from the best quality.
struct QualityPreset {
    const char* label;
    // A plain function pointer, so the lambdas in the table can't capture anything and have to
    // work on the board they are handed.
    void (*adjust)(VDKJigsaw& board);
};

// A row's place is its index in the dropdown. FillQualityDropdown and OnChange_Quality both go by
// this table, so rows can be added or moved here alone.
constexpr QualityPreset QUALITY_PRESETS[] = {
    {"Auto", [](VDKJigsaw& board) { board.graphicsQualityMode = BoardQuality::GraphicsQualityMode::AUTO; }},
    {"Highest", [](VDKJigsaw&) {}},
    {"No DoF", [](VDKJigsaw& board) { board.TurnOffEffect(&GraphicsSettings::depthOfField); }},
    {"No Motion Blur", [](VDKJigsaw& board) { board.TurnOffEffect(&GraphicsSettings::motionBlur); }},
    {"No Vignette", [](VDKJigsaw& board) { board.TurnOffEffect(&GraphicsSettings::vignette); }},
    {"No PP Layer", [](VDKJigsaw& board) { board.TurnOffEffect(&GraphicsSettings::postProcessLayer); }},
    {"Shadows Stable",
     [](VDKJigsaw& board) { board.scene.world.graphics.shadowProjection = ShadowProjection::StableFit; }},
    {"Shadows Close",
     [](VDKJigsaw& board) { board.scene.world.graphics.shadowProjection = ShadowProjection::CloseFit; }},
    {"No AA", [](VDKJigsaw& board) { board.scene.world.graphics.multiSamples = 0; }},
};

}  // namespace

void VDKJigsaw::FillQualityDropdown() const {
    QStringList labels;
    for (const QualityPreset& preset : QUALITY_PRESETS) labels.append(preset.label);
    qualityDropdown.SetOptions(labels);
}

void VDKJigsaw::OpenAdminPanel() {
    if (!allowAdminPanel) return;
    longestSideInput.SetText(QString::number(std::max(size.x, size.y)));
    allowRotateToggle.SetOn(rotatePieces);
    allowSortToggle.SetOn(allowSort);
    showFramerateToggle.SetOn(Main::instance->showFramerate);
    adminPanelOpen = true;
}

void VDKJigsaw::OnClick_Restart() {
    OnChange_AllowSort();
    OnChange_AllowRotate();
    // Text that is no number reads as 0 and becomes 2, while 250 becomes 100. The one number then
    // serves as both width and height.
    const int side = std::clamp(longestSideInput.Text().toInt(), MIN_SIDE, MAX_SIDE);
    CloseAdminPanel();
    CloseSortRequest();
    // PuzzleInit also stops a pending finished panel and sets the elapsed time back to 0. The
    // instance ID stays the same.
    Main::instance->PuzzleInit(QImage(image), title_text.Text(), {side, side}, instanceID);
}

void VDKJigsaw::OnChange_ShowFramerate() { Main::instance->showFramerate = showFramerateToggle.IsOn(); }

void VDKJigsaw::OnChange_Quality() {
    // Undoes the previous choice first, so that presets don't add up: "No AA" after "No Vignette"
    // removes only the antialiasing. "Auto" then replaces the mode set here, so it has to be
    // applied last.
    graphicsQualityMode = GraphicsQualityMode::BEST;
    MaximumQuality();
    QUALITY_PRESETS[qualityDropdown.Index()].adjust(*this);
}
