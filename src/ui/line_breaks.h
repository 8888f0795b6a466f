#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QStringList>

// Japanese and Chinese may break between almost any two characters, so a paragraph often ends on a line that holds one
// character and its full stop. Such a paragraph is laid out a little narrower, with as many lines or one more, until
// more come down with it. Qt already keeps closing marks from the start of a line; this keeps that rule too.
class LineBreaks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The lines as a wrapping Text item of this width breaks them.
    static QStringList Lines(const QString& text, const QFont& font, qreal width);
    // The width at which to lay the text out, at most `width`.
    Q_INVOKABLE static qreal WidthWithoutOrphan(const QString& text, const QFont& font, qreal width);
};
