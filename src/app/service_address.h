#pragma once

#include <QString>

// The address in the one form that is used everywhere, ending with a slash. Empty if it is no web address.
QString ServiceBaseUrl(const QString& address);

// Ids, cached pictures and the client id mean something to one service only, so each gets a directory of its own.
QString ServiceDirectoryName(const QString& baseUrl);
