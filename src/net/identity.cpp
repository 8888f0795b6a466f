#include <QRandomGenerator>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "net/network.h"

namespace {

constexpr int CLIENT_ID_LENGTH = 30;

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

QString Network::GetClientID() {
    if (const QString device = Device::UniqueIdentifier(); !device.isEmpty() && device != "n/a") return device;
    if (Preferences::GetString(CLIENT_ID_KEY).size() != CLIENT_ID_LENGTH) Store(CLIENT_ID_KEY, NewClientID());
    return ReadSecret(CLIENT_ID_KEY);
}

QString Network::GetAccountID() { return ReadSecret(ACCOUNT_ID_KEY); }

void Network::SetAccountID(const QString& accountID) {
    RegisterSecret(accountID);
    Store(ACCOUNT_ID_KEY, accountID);
}

Form Network::GetIdentifiers() { return {{"unique_id", GetClientID()}, {"account_id", GetAccountID()}}; }
