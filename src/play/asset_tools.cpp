// A developer's tools for the board's assets, on Ctrl+F2 and Ctrl+F3 for an administrator. Both run to their end
// within the frame, and only log what they did.
#include <QBuffer>

#include "app/main.h"
#include "board/piece_atlas.h"
#include "board/shape_fitting.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "play/vdk_jigsaw.h"

namespace {

constexpr const char* ATLAS_FILE = "piece_alpha.png";

}  // namespace

// The same bake that the flat pieces are cut out with, so the file shows exactly what they use.
void Main::GeneratePuzzlePieceAlpha() {
    Log("GeneratePuzzlePieceAlpha()");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BakePieceAtlas().save(&buffer, "PNG");
    const QString path = DataPath(ATLAS_FILE);
    if (const FileResult written = WriteFile(path, png); !written) {
        Log("Could not write ", path, ": ", written.error);
    } else {
        Log("Wrote ", path);
    }
}

void Main::ModifyJigsawLOD() {
    const ShapeObject full = MakeShapeSet(PieceDetail::Full);
    ShapeObject lowDetail = MakeShapeSet(PieceDetail::Distant);
    ModifyJigsawLOD_Rename(lowDetail);
    const Bounds bounds = ModifyJigsawLOD_Vertices(full, lowDetail, jigsaw->scene.pieceMaterial);
    Log("Piece bounds: mins: ", bounds.min.x, ",", bounds.min.y, " maxs:", bounds.max.x, ",", bounds.max.y);
}
