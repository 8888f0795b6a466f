/*
 * Init takes the record of a puzzle and fills the controls from it and from the user's
 * preferences. The choices then stay in the widgets until the start, when ChosenOptions gathers
 * them for Main::StartPuzzle. A null puzzleInfo means that the page has no puzzle. The picture is
 * loaded while the page is active and dropped when it is left.
 */
#include "pages/start_page.h"

#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/platform/device.h"
#include "engine/world/screen.h"
#include "pages/library_page.h"
#include "pages/piece_counts.h"

namespace {

// The values are the indices in openDropdown, so they must follow the order of its options in
// Init.
enum OpenChoice { INVITATION_ONLY, OPEN };

// The picture may take this share of the screen, less the room for the controls beside it or under it.
constexpr double SCREEN_SHARE = 0.85;
constexpr double CONTROLS_WIDTH = 500;
constexpr double CONTROLS_HEIGHT = 380;

constexpr int SECONDS_PER_MINUTE = 60;

}  // namespace

void StartPage::Init(int puzzleID) {
    const Main& main = *Main::instance;
    puzzleInfo = main.GetPuzzleInfo(puzzleID);
    if (!puzzleInfo) return;

    titleText.SetText(puzzleInfo->title.isEmpty() ? Tr("Start Page/start_page_title") : puzzleInfo->title);
    descText.ShowText(puzzleInfo->description);
    linkText.ShowText(puzzleInfo->link_text);

    DetermineNumPiecesOptions();
    openPanel.Show(puzzleInfo->IsInLibrary());
    openDropdown.SetOptions({Tr("Start Page/open_menu_invitation"), Tr("Start Page/open_menu_open")});
    openDropdown.SetIndex(INVITATION_ONLY);
    rotateToggle.SetOn(main.pref_rotate_pieces);
    sortToggle.SetOn(main.pref_allow_auto_sort);
    showBoxToggle.SetOn(main.pref_show_box);

    // On an inactive page the loading is left to OnEnable.
    if (IsActive()) DisplayImage();
    Layout();
}

void StartPage::DetermineNumPiecesOptions() {
    size_options = PieceCountOptions(puzzleInfo->AspectRatio());
    QStringList labels;
    for (const QSize size : size_options) labels.append(PieceCountLabel(size));
    piecesDropdown.SetOptions(labels);
    piecesDropdown.SetIndex(0);
}

void StartPage::DisplayImage() {
    // Without this the former puzzle's picture could stay until the new one has loaded.
    image->SetImage({});
    image->Load(Main::LoadOrDownloadAnyVersion(Main::instance->ImagePath(puzzleInfo->id)));
}

void StartPage::Layout() {
    verticalLayout = Screen::width < Screen::height;
    if (puzzleInfo) LayoutThumbnail();
}

void StartPage::LayoutThumbnail() {
    const QSizeF controls = Screen::height < Screen::width ? QSizeF(CONTROLS_WIDTH, 0) : QSizeF(0, CONTROLS_HEIGHT);
    // A screen of 1920 by 1080 at scale 1 gives 1632 by 918, less 500 for the controls: 1132 by
    // 918. A picture of ratio 1.5 then becomes 1132 by about 755. On a small screen the difference
    // can be negative, hence the floor of zero below.
    const QSizeF box = QSizeF(Screen::width, Screen::height) * SCREEN_SHARE / Main::instance->scaleFactor - controls;
    const QSizeF fitted = QSizeF(puzzleInfo->AspectRatio(), 1).scaled(box.expandedTo({0, 0}), Qt::KeepAspectRatio);
    image->setImplicitWidth(fitted.width());
    image->setImplicitHeight(fitted.height());
}

void StartPage::OnValueChanged_Open() {
    const double wait = Main::instance->next_open_puzzle_allowed_time - Main::instance->GetCurrentServerTime();
    if (openDropdown.Index() != OPEN || !(wait > 0)) return;
    // If this change calls the slot again, that call ends at the check above.
    openDropdown.SetIndex(INVITATION_ONLY);
    // Rounds down and adds one, so the message never says 0 minutes: 30 seconds give 1, and 150
    // give 3.
    const QString minutes = QString::number(std::floor(wait / SECONDS_PER_MINUTE) + 1, 'f', 0);
    Requestor::ShowMessage(Tr("Messages/another_open_puzzle_minutes", {{"minutes", minutes}}));
}

void StartPage::OnClick_Link() {
    if (puzzleInfo) Device::OpenUrl(puzzleInfo->link_url);
}

// The open choice counts for library puzzles alone, since openPanel is hidden for the others.
std::optional<NewPuzzleOptions> StartPage::ChosenOptions() const {
    if (!puzzleInfo) return std::nullopt;
    return NewPuzzleOptions{
        .puzzleID = puzzleInfo->id,
        .size = size_options.at(piecesDropdown.Index()),
        .rotatePieces = rotateToggle.IsOn(),
        .allowAutoSort = sortToggle.IsOn(),
        .showBox = showBoxToggle.IsOn(),
        .open = puzzleInfo->IsInLibrary() && openDropdown.Index() == OPEN,
        .chosenFromPopular = prevPage == Main::Page::Library && LibraryPage::instance->ShowingPopularPuzzles(),
    };
}

void StartPage::StartPuzzle() const {
    if (const auto options = ChosenOptions()) Main::instance->StartPuzzle(*options);
}

void StartPage::OnEnable() {
    SubPage::OnEnable();
    if (puzzleInfo) DisplayImage();
}

void StartPage::OnDisable() { image->SetImage({}); }
