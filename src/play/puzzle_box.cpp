// The box on the board wears the puzzle's picture, title, piece count and size. Each face is printed in a frame of
// its own, so that entering a puzzle never stalls for the three at once.
#include "app/main.h"
#include "board/box_faces.h"
#include "play/vdk_jigsaw.h"

Task Main::SetupPuzzleBox(QImage image, QString title, glm::vec2 size) {
    const BoxLabel label{image, title, static_cast<int>(size.x * size.y)};
    jigsaw->scene.SetBoxFace(BoxFace::Top, PaintBoxTop(label));
    co_await NextFrame();
    jigsaw->scene.SetBoxFace(BoxFace::Side1, PaintBoxSide1());
    co_await NextFrame();
    jigsaw->scene.SetBoxFace(BoxFace::Side2, PaintBoxSide2(label));
}
