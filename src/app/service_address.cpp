/*
 * Turns a typed service address into one canonical base URL and derives from it the directory for
 * that service's data. The directory name hashes the URL's text, so these functions expect the
 * output of ServiceBaseUrl: two spellings of one address would otherwise get two directories.
 */
#include "app/service_address.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr int HASH_DIGITS = 12;

// When the preferences in the directory were last saved; none if it holds none.
QDateTime LastUse(const QDir& directory) {
    QDateTime last;
    for (const char* name : {"preferences.json", "preferences.kept.json"}) {
        const QFileInfo file(directory.filePath(name));
        // Keeps the later of the two save times; the first file found is taken as it is.
        if (file.exists() && !(last.isValid() && file.lastModified() <= last)) last = file.lastModified();
    }
    return last;
}

}  // namespace

QString ServiceBaseUrl(const QString& address) {
    const QUrl url(address.trimmed());
    if ((url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return {};
    // Drops the query and the fragment, so a path of /a?x=1 ends up as /a/.
    const QString text = url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return text.endsWith('/') ? text : text + '/';
}

// The host is for people to read; the hash tells apart schemes, ports and paths.
QString ServiceDirectoryName(const QString& baseUrl) {
    const QByteArray hash = QCryptographicHash::hash(baseUrl.toUtf8(), QCryptographicHash::Sha256).toHex();
    // An IPv6 host contains colons, which Windows does not allow in file names.
    return QUrl(baseUrl).host(QUrl::FullyEncoded).replace(':', '_') + '-' + hash.first(HASH_DIGITS);
}

QString ServiceDataDirectory(const QString& root, const QString& baseUrl) {
    QUrl twin(baseUrl);
    // Only the scheme is swapped, so an explicit port and the path stay the same in the twin's
    // name.
    twin.setScheme(twin.scheme() == "https" ? "http" : "https");
    const QString own = QDir(root).filePath(ServiceDirectoryName(baseUrl));
    const QString other = QDir(root).filePath(ServiceDirectoryName(twin.toString(QUrl::FullyEncoded)));
    const QDateTime ownUse = LastUse(own), otherUse = LastUse(other);
    // The twin wins only if it holds preferences saved strictly later. On a tie, or when neither
    // has been used, the service's own directory is chosen.
    return otherUse.isValid() && !(ownUse.isValid() && otherUse <= ownUse) ? other : own;
}
