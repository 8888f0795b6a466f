/*
 * Rewrites the typed text into an absolute path, then asks the file system whether that is a
 * folder or a file.
 */
#include "ui/typed_path.h"

#include <QDir>
#include <QFileInfo>

QVariantMap TypedPath::Resolve(const QString& typed, const QUrl& shownFolder) {
    QString path = typed.trimmed();
    if (path.isEmpty()) return {};
    if (path.startsWith("file:")) path = QUrl(path).toLocalFile();
    if (path == "~" || path.startsWith("~/")) path = QDir::homePath() + path.mid(1);
    // QFileInfo ignores the folder when the path is absolute already, as after the two rewrites
    // above.
    const QFileInfo named(QDir(shownFolder.toLocalFile()), path);
    const QString absolute = QDir::cleanPath(named.absoluteFilePath());
    if (named.isDir()) return {{"folder", QUrl::fromLocalFile(absolute)}};
    if (named.isFile()) return {{"file", absolute}};
    return {};
}
