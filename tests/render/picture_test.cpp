/*
 * Renders puzzle boards and judges the captured frames by their pixels. A test builds a board with
 * Start, shapes the scene, aims the camera with Look and takes frames with Capture, in that order,
 * since a frame shows the state at the moment it is grabbed. Frames are then compared with the
 * source picture, with a mirrored copy or with one another. The last test draws nothing and checks
 * a size calculation by itself.
 */
#include "board/box_faces.h"
#include "board/piece_shapes.h"
#include "render_fixture.h"

namespace {

using Picture = RenderTest;

// The patches' own colours can never pass: their blue is 40, and 40 > red + 40 fails for any red.
bool IsBlue(QRgb color) { return qBlue(color) > qRed(color) + 40; }

TEST_F(Picture, ASolvedBoardShowsItsPictureWithoutGapsInEitherForm) {
    board.scene.SetMatColor(Qt::blue);
    // The last is seen from so far that each piece is a quad cut out by the outline atlas.
    const std::pair<glm::ivec2, float> cases[] = {{{4, 3}, 1.4f}, {{13, 8}, 1.4f}, {{40, 27}, 3.5f}};
    for (const auto& [cells, distance] : cases) {
        Start(cells);
        board.CompletePuzzle();
        board.Settle();
        board.TurnOffGraphicsEffects();
        Look({0, 0}, distance);
        for (bool flat : {false, true}) {
            SCOPED_TRACE(testing::Message() << cells.x << " columns, flat: " << flat);
            board.SetUseSimplePieces(flat);
            const QImage frame = Capture();
            const Piece* corner = board.PieceAt({1, 1});
            // The picture lies at a different height in the two forms, and points are projected
            // through the camera, so a wrong height would shift the compared points sideways.
            const float top = corner->LocalPosition().z +
                              corner->LocalScale().z * (flat ? corner->GetVisual().lift : PIECE_MESH_HEIGHT);
            // Start passes half extents of 1 and 560 / 840 = 2/3 for the patchwork. Both corners
            // share one z, which makes the rectangle level.
            const Bounds place{{-1, -2.0f / 3, top}, {1, 2.0f / 3, top}};
            EXPECT_GT(MatchingShare(frame, Patchwork(), place), 0.7);  // The rest is seams and the patches' borders.
            EXPECT_LT(MatchingShare(frame, Patchwork().mirrored(true, false), place), 0.15);

            int matShowing = 0;
            // The margins keep the count to the middle of the frame, where pieces have to cover
            // the blue mat.
            for (int y = 70; y < frame.height() - 70; ++y) {
                for (int x = 200; x < frame.width() - 200; ++x) matShowing += IsBlue(frame.pixel(x, y));
            }
            EXPECT_EQ(matShowing, 0);
        }
    }
}

TEST_F(Picture, FlatPiecesFollowTheSolidOutlines) {
    Start({7, 7});
    board.MinimumQuality();
    board.scene.mat.SetActive(false);
    board.scene.tableMaterial->pattern = nullptr;
    board.scene.tableMaterial->color = {0, 0, 1, 1};
    // Every other piece, with the solid ones pressed flat, so that no wall shows beyond an outline.
    const auto silhouettes = [&](bool flat) {
        board.SetUseSimplePieces(flat);
        for (Piece* piece : board.Pieces()) {
            // No two of the pieces kept touch, even at a corner, so their outlines stand free
            // against the blue table.
            piece->SetActive(piece->cell.x % 2 == 1 && piece->cell.y % 2 == 1);
            piece->SetTurn(0);
            piece->SetPosition(piece->slot);
            piece->SetLocalScale({glm::vec2(piece->LocalScale()), 0.01f});
        }
        QImage frame = Capture();
        // RGB32 rows have no padding, so the whole image can be walked as one run of pixels. Two
        // colours remain, which lets the comparison below be exact.
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(frame.bits()), frame.width() * frame.height())) {
            pixel = IsBlue(pixel) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        return frame;
    };
    Look({0, 0}, 1.3f);
    const QImage solid = silhouettes(false);
    const QImage flat = silhouettes(true);

    int strays = 0;
    constexpr int TOLERANCE = 3;  // Pixels, of a cell that is 140 wide.
    for (int y = TOLERANCE; y < solid.height() - TOLERANCE; ++y) {
        for (int x = TOLERANCE; x < solid.width() - TOLERANCE; ++x) {
            // A flat pixel is a stray when neither the same solid pixel nor the four lying 3
            // pixels off diagonally have its colour.
            const auto near = {QPoint(0, 0), QPoint(1, 1), QPoint(1, -1), QPoint(-1, 1), QPoint(-1, -1)};
            strays += std::ranges::none_of(
                near, [&](QPoint step) { return solid.pixel(QPoint(x, y) + TOLERANCE * step) == flat.pixel(x, y); });
        }
    }
    // Guards against blank frames, which would agree without a single stray: the solid outlines
    // must differ from their own upside-down image.
    EXPECT_GT(DifferingPixels(solid, solid.mirrored()), 10'000);
    EXPECT_LT(strays, 20);
}

TEST_F(Picture, TheBoxShowsPictureTitleCountAndSize) {
    Start({4, 3});
    board.ShowBox(true);
    board.Settle();
    board.scene.piecesContainer.SetActive(false);
    board.TurnOffGraphicsEffects();
    const Bounds box = board.scene.boxObject.body.WorldBounds();
    Look(box.Center(), 1.3f);
    const auto shown = [&](const BoxLabel& label) {
        board.scene.SetBoxFace(BoxFace::Top, PaintBoxTop(label));
        return Capture();
    };

    const QImage frame = shown({Patchwork(), "Patchwork", 12});
    // The factors 1/2 and 1/3 give half extents in the 3:2 shape of the patchwork.
    const glm::vec3 half(box.Size().x * 1518 / BOX_TOP_SIZE.width() * glm::vec2(0.5f, 1.0f / 3), 0);
    const glm::vec3 middle(glm::vec2(box.Center()), box.max.z);
    EXPECT_GT(MatchingShare(frame, Patchwork(), {middle - half, middle + half}), 0.8);
    EXPECT_GT(DifferingPixels(frame, shown({Patchwork(), "Quilt", 12})), 300);
    EXPECT_GT(DifferingPixels(frame, shown({Patchwork(), "Patchwork", 600})), 300);
    // The lowest fifth is compared, with a tolerance of 90 instead of 8, so that the reshaped
    // picture higher up does not count.
    const QRect foot(0, frame.height() * 4 / 5, frame.width(), frame.height() / 5);
    EXPECT_GT(DifferingPixels(frame.copy(foot), shown({Patchwork().scaled(900, 400), "Patchwork", 12}).copy(foot), 90),
              30);
}

TEST(BoxFaces, PrintTheSizeWithHalvesGoingToTheEvenInch) {
    // The longer side becomes 28 inches. For 500 by 800 the other is 17.5, which goes up to 18;
    // for 300 by 800 it is 10.5, which goes down to 10.
    const std::pair<QSize, QSize> cases[] = {{{600, 400}, {28, 19}},
                                             {{500, 500}, {28, 28}},
                                             {{850, 1000}, {24, 28}},
                                             {{500, 800}, {18, 28}},
                                             {{300, 800}, {10, 28}}};
    for (const auto& [picture, inches] : cases) EXPECT_EQ(PrintedSize(picture), inches) << picture.width();
}

}  // namespace
