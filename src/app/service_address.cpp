#include "app/service_address.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

constexpr int HASH_DIGITS = 12;

}  // namespace

QString ServiceBaseUrl(const QString& address) {
    const QUrl url(address.trimmed());
    if ((url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return {};
    const QString text = url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return text.endsWith('/') ? text : text + '/';
}

// The host is for people to read; the hash tells apart schemes, ports and paths.
QString ServiceDirectoryName(const QString& baseUrl) {
    const QByteArray hash = QCryptographicHash::hash(baseUrl.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QUrl(baseUrl).host(QUrl::FullyEncoded).replace(':', '_') + '-' + hash.first(HASH_DIGITS);
}
