#include "ui/line_breaks.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {

constexpr int ORPHAN_LENGTH = 2;         // Characters on a last line that looks left behind.
constexpr double NARROWEST_SHARE = 0.6;  // Of the width, below which the text is left as it is.

bool IsOrphan(const QString& line) { return line.trimmed().size() <= ORPHAN_LENGTH; }

}  // namespace

QStringList LineBreaks::Lines(const QString& text, const QFont& font, qreal width) {
    // Text items break at line feeds, and measure as the design of the font has it.
    QString laidOut = text;
    laidOut.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << laidOut.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

qreal LineBreaks::WidthWithoutOrphan(const QString& text, const QFont& font, qreal width) {
    if (width <= 0 || text.isEmpty()) return width;
    const QStringList lines = Lines(text, font, width);
    if (lines.size() < 2 || !IsOrphan(lines.back())) return width;
    const qreal step = QFontMetricsF(font).averageCharWidth() / 2;
    for (qreal narrower = width - step; narrower >= width * NARROWEST_SHARE; narrower -= step) {
        const QStringList tried = Lines(text, font, narrower);
        // A line more may be what it takes, where every line is full.
        if (tried.size() > lines.size() + 1) break;
        if (!IsOrphan(tried.back())) return narrower;
    }
    return width;
}
