#pragma once

#include <gmock/gmock.h>

#include "server/store/database.h"
#include "support/raw_player.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The text under one key of each of a list's objects.
inline std::vector<std::string> Each(const Json& list, std::string_view key) {
    std::vector<std::string> texts;
    for (const Json& element : list.Elements()) texts.push_back(element[key].Utf8());
    return texts;
}

// Notices every change to the server's database.
class StoreWatch {
public:
    explicit StoreWatch(const ServerProcess& server)
        : database(server.DataDirectory().toStdString() + "/interlock.db") {}

    // Since it was last asked.
    bool Changed() {
        const int before = std::exchange(version, Version());
        return version != before;
    }

private:
    int Version() { return database.Value<int>("PRAGMA data_version").value(); }

    server::Database database;
    int version = Version();
};

// A host and a guest who are linked and in one live game, with nothing left unread.
class Party : public testing::Test {
protected:
    explicit Party(const ServerSetup& setup = {}) : server(setup) {
        Admit(host);
        Admit(guest);
        host.Drain();
    }

    void Admit(RawPlayer& player) const {
        player.Get("join_by_code", {{"join_code", code}});
        player.Link();
        player.JoinGame(game);
    }

    std::string MoveBy(const RawPlayer& player, std::string_view piece = "00TL-1") const {
        return player.Event("move", {{"puzzle_instance_id", game}, {"object", piece}, {"x", JsonValue::Raw("1E-05")}});
    }

    // The instance with its saved board.
    Json Saved() const {
        return host.Get("load_state", {{"instance_id", game}, {"newer_than", 0}})["puzzle_instance_info"];
    }

    ServerProcess server;
    RawPlayer host{server, "Hana"};
    RawPlayer guest{server, "Gil"};
    const Json instance = host.StartPuzzle();
    const int game = instance["id"].Int();
    const std::string code = instance["join_code"].Utf8();
};
