#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

// What a path typed or pasted into the file dialog names. A path that does not begin at the root is taken from the
// folder shown, "~" is the home folder, and a "file:" address (as file managers copy them) is its path.
class TypedPath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // {"folder": its address} to go to, {"file": its path} to choose, or nothing where there is neither.
    Q_INVOKABLE static QVariantMap Resolve(const QString& typed, const QUrl& shownFolder);
};
