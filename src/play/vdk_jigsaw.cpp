/*
 * Turns events on the board into sounds, timer starts, credit and messages through Main, and
 * stages the end of a puzzle. Solving starts a task that fades in the finished picture and lets it
 * grow, while a second task, started through FrameFinishedPicture, moves the camera to fit that
 * picture between the panels. Both run over many frames and are held by handles, so
 * InitializePuzzle and EndPlay can stop them before the board changes or the player leaves. The
 * framing task works with the picture's final size and does not wait for the growth to end.
 */
#include "play/vdk_jigsaw.h"

#include "app/main.h"
#include "engine/core/clock.h"
#include "play/sounds.h"
#include "social/chat_panel.h"
#include "social/workshop_page.h"

namespace {

constexpr float BOARD_THICKNESS = 0.05f;
constexpr float SUCCESS_VOLUME = 0.3f;

constexpr float FINISHED_IMAGE_SCALE = 0.985f;
constexpr float FINISHED_IMAGE_THICKNESS = 0.0001f;
constexpr float FINISHED_IMAGE_HEIGHT = 0.04f;
constexpr float FINISHED_IMAGE_GROWTH = 1.15f;
constexpr double SUCCESS_DELAY = 0.5;
constexpr double FADE_IN_DURATION = 1;
constexpr double GROW_DURATION = 2;
constexpr double FRAMING_DURATION = 1.2;
constexpr double CHAT_FRAMING_DURATION = 0.4;
constexpr float FRAMING_MARGIN = 16;  // UI units between the picture and what lies around it.

// Eases from 0 to 1 with no speed at either end: 0 gives 0, 0.5 gives 0.125 * (10 - 6) = 0.5, and
// 1 gives 1. The argument is not clamped, so callers keep t within 0 and 1.
float SmootherStep(double t) { return static_cast<float>(t * t * t * (10 + t * (6 * t - 15))); }

}  // namespace

// The board takes Main as its host by reference, so Main::instance must be set before this object
// is built.
VDKJigsaw::VDKJigsaw() : JigsawPuzzle(static_cast<BoardHost&>(*Main::instance)) {
    finished_image_object.SetVisual({MakePictureMesh(), finishedImageMaterial});
    finished_image_object.SetActive(false);
}

void VDKJigsaw::OnStart() {
    FillQualityDropdown();
    JigsawPuzzle::OnStart();
}

void VDKJigsaw::InitializePuzzle(const QImage& picture, glm::ivec2 boardSize, int puzzleInstanceID) {
    // Clearing this lets the first touch on the new board start the timer again. The tasks are
    // stopped next, before the board they work on is replaced.
    puzzle_started = false;
    successDisplay.Stop();
    finishedFraming.Stop();
    markerFollowing.Stop();
    const glm::vec2 pixels(picture.width(), picture.height());
    // The longer side becomes 1: a picture of 1600 by 1200 pixels gives (1, 0.75, 0.05).
    const glm::vec3 boardScale(pixels / std::max(pixels.x, pixels.y), BOARD_THICKNESS);
    JigsawPuzzle::InitializePuzzle(picture, boardSize, boardScale, puzzleInstanceID);
    // Comes after the base class has set up the board, because it reads the board's scale and
    // image.
    SetupFinishedImage();
}

void VDKJigsaw::EndPlay() {
    DeactivateActivePiece();
    CloseSortRequest();
    CloseAdminPanel();
    successDisplay.Stop();
    finishedFraming.Stop();
    markerFollowing.Stop();
}

void VDKJigsaw::CleanUpPuzzle() {
    finishedImageMaterial->texture = {};
    JigsawPuzzle::CleanUpPuzzle();
}

void VDKJigsaw::ActivatePieceHandler(Piece* piece, bool mainActivePiece) {
    // The box is tested first, so touching it neither starts the timer nor uses up the flag. After
    // that, exchange lets just one touch per board through.
    if (piece != &scene.boxObject && !std::exchange(puzzle_started, true)) Main::instance->PuzzleStarted();
    Main::instance->ActivatePieceHandler(piece, mainActivePiece);
}

void VDKJigsaw::DropActivePieceHandler(Piece* piece, glm::vec3 dropVelocity, bool isPiece, DropResult result) {
    Main::instance->DropActivePieceHandler(piece, dropVelocity, isPiece, result);
}

void VDKJigsaw::ProgressHandler(float before, float after, int numPiecesPlaced) {
    if (Main::instance->workshop) Main::instance->workshopPage->ProgressHandler(before, after, numPiecesPlaced);
}

void VDKJigsaw::PiecePlacedHandler(Piece* piece) {
    PlayAt(PuzzleSounds::Shared().sound_piece_placed, piece->Position());
}

void VDKJigsaw::SnappedOutsideHandler(Piece* piece) {
    PlayAt(PuzzleSounds::Shared().sound_snapped_outside, piece->Position());
}

void VDKJigsaw::DroppedHandler(Piece* piece) {
    PlayAt(PuzzleSounds::Shared().sound_deactivate_piece, piece->Position());
}

// Remembers for each clip the last frame in which it was played, so different clips may still
// sound together in one frame. While audio is off, nothing is recorded.
void VDKJigsaw::PlayAt(const Clip& clip, glm::vec3 point, float volume) {
    // Hundreds of pieces may land in one frame, and their sounds would add up to a bang.
    if (!playAudio || std::exchange(lastPlayedInFrame[&clip], Clock::FrameCount()) == Clock::FrameCount()) return;
    const Camera& camera = scene.world.camera;
    const float across = camera.WorldToScreenPoint(point).x / camera.screenSize.x;
    // The screen's left edge gives -0.5, its middle 0 and its right edge 0.5; points off the
    // screen are held at the nearer edge. A value that is not finite plays in the middle, since
    // clamp would let NaN through.
    clip.Play(volume, std::isfinite(across) ? std::clamp(across, 0.0f, 1.0f) - 0.5f : 0);
}

// Connections that break and form again count once, so only a rise above the highest total is credited.
void VDKJigsaw::ConnectedHandler(int totalConnected, int creditUserID) {
    const InstancePtr& instance = Main::instance->puzzleInstance;
    if (!instance || totalConnected <= instance->num_connections_made) return;
    // With 12 on record, a total of 15 is a rise of 3. If the total then falls to 10 and returns
    // to 15, nothing more is credited.
    const int rise = totalConnected - std::exchange(instance->num_connections_made, totalConnected);
    // The record has already been raised by now, so connections without a user are not credited to
    // anyone later.
    if (creditUserID == NO_USER) return;
    instance->CreditConnections(creditUserID, rise);
    if (creditUserID == Main::instance->userID) Main::instance->CountConnections(rise);
}

void VDKJigsaw::PuzzleSolvedHandler(int, float time) {
    _time = time;
    _solved = true;
    Main::instance->PuzzleFinished();
    // The handle is kept so that a new board or leaving the table can stop the show midway.
    successDisplay = StartTask(DisplaySuccess());
    CloseSortRequest();
}

void VDKJigsaw::SetupFinishedImage() {
    finished_image_object.SetLocalScale({glm::vec2(scale) * FINISHED_IMAGE_SCALE, FINISHED_IMAGE_THICKNESS});
    finished_image_object.SetActive(false);
    finishedImageMaterial->texture = image;
}

void VDKJigsaw::SetFinishedImageAlpha(float alpha) {
    Visual look = finished_image_object.GetVisual();
    look.alpha = alpha;
    finished_image_object.SetVisual(look);
}

Task VDKJigsaw::DisplaySuccess() {
    co_await Seconds(SUCCESS_DELAY);
    const glm::vec3 centre = scene.puzzleWorld.Position();
    PlayAt(PuzzleSounds::Shared().sound_solved_1, centre, SUCCESS_VOLUME);
    PlaceEachPieceInPosition();
    // The factor does not go below 1, so the picture lies at least FINISHED_IMAGE_HEIGHT up, and
    // higher where PIECE_THICKNESS exceeds the larger side of size.
    const float height = FINISHED_IMAGE_HEIGHT * std::max(1.0f, PIECE_THICKNESS / std::max(size.x, size.y));
    finished_image_object.SetPosition({0, 0, PUZZLE_WORLD_SCALE * height});
    finished_image_object.SetActive(true);
    for (const double start = Clock::Game(); Clock::Game() < start + FADE_IN_DURATION; co_await NextFrame()) {
        SetFinishedImageAlpha(static_cast<float>((Clock::Game() - start) / FADE_IN_DURATION));
    }
    // The loop ends once the time is up, so its last step usually falls short of 1. This makes the
    // picture fully opaque.
    SetFinishedImageAlpha(1);

    PlayAt(PuzzleSounds::Shared().sound_solved_2, centre, SUCCESS_VOLUME);
    const glm::vec3 startScale = finished_image_object.LocalScale();
    // Thickness is left alone; the picture grows in its plane only.
    const glm::vec3 endScale = startScale * glm::vec3(FINISHED_IMAGE_GROWTH, FINISHED_IMAGE_GROWTH, 1);
    for (const double start = Clock::Game(); Clock::Game() < start + GROW_DURATION; co_await NextFrame()) {
        const float progress = SmootherStep((Clock::Game() - start) / GROW_DURATION);
        finished_image_object.SetLocalScale(glm::mix(startScale, endScale, progress));
        title_text->setOpacity(progress);
    }
}

void VDKJigsaw::FrameFinishedPicture() { finishedFraming = StartTask(KeepFinishedPictureFramed()); }

// The picture as it stands once it has grown.
Bounds VDKJigsaw::FinishedPictureBounds() const {
    // Half of the final size, 0.985 * 1.15 = 1.13275 times the board's. The current scale is not
    // used, so framing comes out the same while the picture is still growing.
    const glm::vec2 half = glm::vec2(scale) * (PUZZLE_WORLD_SCALE / 2 * FINISHED_IMAGE_SCALE * FINISHED_IMAGE_GROWTH);
    return {{-half, PLACED_LEVEL}, {half, finished_image_object.Position().z}};
}

// In pixels from the screen's bottom left: beneath the title and above the finished panel, as they lie now. An open
// chat takes a corner of that, and the picture goes beside it or beneath it, wherever it comes out larger.
Screen::Area VDKJigsaw::AreaLeftByPanels() const {
    const QRectF title = title_text->mapRectToScene(title_text->boundingRect());
    const QRectF panel = finishedPanel->mapRectToScene(finishedPanel->boundingRect());
    const auto margin = FRAMING_MARGIN * Main::instance->UIScale();
    QRectF free(QPointF(margin, title.bottom() + margin), QPointF(Screen::width - margin, panel.top() - margin));
    const ChatPanel& chat = *Main::instance->chatPanel;
    if (chat.isVisible()) {
        const QRectF covered = chat.mapRectToScene(chat.boundingRect()).adjusted(-margin, -margin, margin, margin);
        if (covered.intersects(free)) {
            // Both candidates suit a chat at the upper right: one ends at its left edge and keeps
            // the full height, the other starts below it and keeps the full width.
            const QRectF beside(free.topLeft(), QPointF(std::min(free.right(), covered.left()), free.bottom()));
            const QRectF beneath(QPointF(free.left(), std::max(free.top(), covered.bottom())), free.bottomRight());
            const glm::vec2 size = FinishedPictureBounds().Size();
            const auto fit = [&](const QRectF& area) {
                // The largest scale at which the picture fits. For a picture of 1 by 0.75, 500 by
                // 700 beside the chat gives 500, while 900 by 400 beneath it gives 533, so beneath
                // wins. A tie also goes beneath.
                return std::min(area.width() / size.x, area.height() / size.y);
            };
            free = fit(beside) > fit(beneath) ? beside : beneath;
        }
    }
    // Scene coordinates run down from the top, the result up from the bottom: on a screen 1000
    // high, a lower edge at 900 becomes 100.
    return {static_cast<float>(free.left()), static_cast<float>(Screen::height - free.bottom()),
            static_cast<float>(free.width()), static_cast<float>(free.height())};
}

Task VDKJigsaw::Glide(BoardCamera::View end, double duration) {
    const BoardCamera::View start = view.CurrentView();
    for (const double begin = Clock::Game(); Clock::Game() < begin + duration; co_await NextFrame()) {
        const float progress = SmootherStep((Clock::Game() - begin) / duration);
        view.SetView({glm::mix(start.target, end.target, progress), std::lerp(start.distance, end.distance, progress),
                      std::lerp(start.angle, end.angle, progress)});
    }
    // Lands exactly on the end view. KeepFinishedPictureFramed compares distances for equality and
    // would otherwise take the leftover for a move by the player.
    view.SetView(end);
}

Task VDKJigsaw::KeepFinishedPictureFramed() {
    // The panel rises as it fades in, so its place is known once it has.
    while (finishedPanel->isVisible() && finishedPanel->opacity() < 1) co_await NextFrame();
    BoardCamera::View end = view.Framing(FinishedPictureBounds(), AreaLeftByPanels());
    co_await Glide(end, FRAMING_DURATION);

    // Until the player moves the view or the panel goes, the picture follows the window and the chat.
    const auto layout = [] {
        const ChatPanel& chat = *Main::instance->chatPanel;
        return std::pair(QSize(Screen::width, Screen::height),
                         chat.isVisible() ? chat.mapRectToScene(chat.boundingRect()) : QRectF());
    };
    for (auto framed = layout(); finishedPanel->isVisible(); co_await NextFrame()) {
        const BoardCamera::View now = view.CurrentView();
        // Any difference from the view last set here counts as the player's doing and ends the
        // framing for good. The angle is not compared.
        if (glm::distance(now.target, end.target) > 1e-4f || now.distance != end.distance) co_return;
        if (framed == layout()) continue;
        const bool resized = framed.first != layout().first;
        co_await NextFrame();  // For the panels to take their new places.
        // Taken again after the wait, so that what changed during that frame is not handled a
        // second time.
        framed = layout();
        view.MatchScreen();
        end = view.Framing(FinishedPictureBounds(), AreaLeftByPanels());
        if (resized) {
            // A resized window is followed at once, so that the picture keeps up with dragging; a
            // change of the chat alone glides.
            view.SetView(end);
        } else {
            co_await Glide(end, CHAT_FRAMING_DURATION);
        }
    }
}
