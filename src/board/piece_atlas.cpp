/*
 * Draws each shape's outline as a filled white polygon in its own atlas cell, then turns the
 * picture into a relief map once and keeps it.
 */
#include "board/piece_atlas.h"

#include <QPainter>

#include "board/piece_shapes.h"
#include "engine/world/relief_map.h"

QImage BakePieceAtlas() {
    QImage atlas(ATLAS_PIXELS, ATLAS_PIXELS, QImage::Format_RGB32);
    atlas.fill(Qt::black);
    QPainter painter(&atlas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (PieceShapeID shape : AllPieceShapes()) {
        QPolygonF polygon;
        for (glm::vec2 point : PieceOutline(shape)) {
            const glm::vec2 uv = AtlasRect(shape).Map(FacePoint(point));
            // Atlas v runs up but image rows run down, so v = 0.9 lands a tenth of the way from
            // the top.
            polygon << QPointF(uv.x, 1 - uv.y) * ATLAS_PIXELS;
        }
        painter.drawPolygon(polygon);
    }
    painter.end();
    return atlas.convertToFormat(QImage::Format_RGB888);
}

const QImage& PieceRelief() {
    static const QImage relief = MakeReliefMap(BakePieceAtlas());
    return relief;
}
