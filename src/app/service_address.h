#pragma once

#include <QString>

// The address in the one form that is used everywhere, ending with a slash. Empty if it is no web address.
QString ServiceBaseUrl(const QString& address);

// Ids, cached pictures and the client id mean something to one service only, so each gets a directory of its own.
QString ServiceDirectoryName(const QString& baseUrl);
// Where the service's data lies under the root. A service that moves between http and https at the same host, port
// and path is the same service: of the directories that either address names, the one used last, else its own, where
// an earlier version of the app looks for it too.
QString ServiceDataDirectory(const QString& root, const QString& baseUrl);
