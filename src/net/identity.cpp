#include <QRandomGenerator>
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "net/network.h"

namespace {

constexpr int CLIENT_ID_LENGTH = 30;
// The service gives 16 random bytes in lower-case hexadecimal.
constexpr int ACCOUNT_ID_LENGTH = 32;

bool IsMadeOf(const QString& id, int length, QStringView characters) {
    return id.size() == length && std::ranges::all_of(id, [&](QChar c) { return characters.contains(c); });
}

QString NewClientID() {
    QString id;
    while (id.size() < CLIENT_ID_LENGTH) id += QString::number(QRandomGenerator::system()->bounded(10));
    return id;
}

void Store(const char* key, const QString& value) {
    Preferences::SetString(key, value);
    Preferences::Save();
}

QString ReadSecret(const char* key) {
    const QString secret = Preferences::GetString(key);
    RegisterSecret(secret);
    return secret;
}

}  // namespace

bool Network::IsClientID(const QString& id) { return IsMadeOf(id, CLIENT_ID_LENGTH, u"0123456789"); }

bool Network::IsAccountID(const QString& id) { return IsMadeOf(id, ACCOUNT_ID_LENGTH, u"0123456789abcdef"); }

QString Network::GetClientID() {
    if (const QString device = Device::UniqueIdentifier(); !device.isEmpty() && device != "n/a") return device;
    if (!IsClientID(Preferences::GetString(CLIENT_ID_KEY))) Store(CLIENT_ID_KEY, NewClientID());
    return ReadSecret(CLIENT_ID_KEY);
}

QString Network::GetAccountID() { return ReadSecret(ACCOUNT_ID_KEY); }

void Network::SetAccountID(const QString& accountID) {
    RegisterSecret(accountID);
    Store(ACCOUNT_ID_KEY, accountID);
}

Form Network::GetIdentifiers() { return {{"unique_id", GetClientID()}, {"account_id", GetAccountID()}}; }
