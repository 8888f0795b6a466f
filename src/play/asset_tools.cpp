// Two tools for a developer with an administrator's account: the outline atlas written out as a picture, and the
// low-detail shapes fitted to the full ones, with the bounds that the picture coordinates of a piece derive from.
#include <QBuffer>
#include <QImage>

#include "app/main.h"
#include "board/piece_atlas.h"
#include "board/shape_fitting.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "play/vdk_jigsaw.h"

void Main::GeneratePuzzlePieceAlpha() {
    Log("GeneratePuzzlePieceAlpha()");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BakePieceAtlas().convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    if (const FileResult written = WriteFile(DataPath("piece_alpha.png"), png); !written) {
        Log("Error writing piece_alpha.png: ", written.error);
    }
}

void Main::ModifyJigsawLOD() {
    const ShapeObject full = MakeShapeSet(PieceDetail::Full);
    ShapeObject lowDetail = MakeShapeSet(PieceDetail::Distant);
    ModifyJigsawLOD_Rename(lowDetail);
    const Bounds bounds = ModifyJigsawLOD_Vertices(full, lowDetail, jigsaw->scene.pieceMaterial);
    Log("Piece bounds: mins: ", bounds.min.x, ",", bounds.min.y, " maxs:", bounds.max.x, ",", bounds.max.y);
}
