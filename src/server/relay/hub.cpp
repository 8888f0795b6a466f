/*
 * Takes each app from its first command to the end of its link: every text is read and dispatched
 * by name, and what needs the store goes through Consult. Consult runs a look-up on the store
 * thread, and the closure it returns is posted back to change the hub's state there. Until Admit
 * has set a client's user id and entered it in the map, Handle accepts only the connect command.
 * Forget must come before a client is erased, since the map and the rooms hold plain pointers to
 * it.
 */
#include "server/relay/hub.h"

#include <asio/post.hpp>

#include "server/log.h"
#include "server/secrets.h"
#include "wire/json_writer.h"
#include "wire/messages.h"

namespace server {

Hub::Hub(asio::io_context& io, Store& store) : io(io), store(store) {}

void Hub::Accept(std::shared_ptr<Link> link, std::function<void()> onGone) {
    // A list never moves its elements, so the iterator and the pointers to this client stay good
    // until it is erased.
    const auto client = clients.insert(clients.end(), {.link = std::move(link)});
    client->link->Start([this, client](std::string_view text) { Handle(*client, text); },
                        [this, client, onGone = std::move(onGone)] {
                            Forget(*client);
                            clients.erase(client);
                            if (onGone) onGone();
                        });
}

void Hub::ShutDown() {
    const std::string notice =
        JsonObject{{"command", ServerMessage::ANNOUNCEMENT}, {"message", "svr_announce_update_now"}}.Text();
    for (Client& client : clients) {
        client.link->Send(notice);
        Tell(client, ServerMessage::DISCONNECT);
        client.link->Close();
    }
}

void Hub::Disconnect(int userID, const std::string& device) {
    Client* client = FindClient(userID);
    // A user who has since linked from another device keeps that link, as its fingerprint differs.
    if (client && Fingerprint(client->clientID) == device) Dismiss(*client, ServerMessage::DISCONNECT);
}

std::string Hub::ClientIDOf(int userID) const {
    const Client* client = FindClient(userID);
    return client ? client->clientID : std::string();
}

void Hub::Handle(Client& client, std::string_view text) {
    const FlatJson command(text);
    const std::string_view name = command.Name();
    // A text that cannot be read has no name, so it too closes a link that is not yet connected.
    // Afterwards, a name that matches no branch is ignored.
    if (client.userID == NO_ID) return name == Command::CONNECT ? Connect(client, command) : client.link->Close();

    if (name == Command::SEND_TO_GAME) {
        Relay(client, Envelope::Game, command);
    } else if (name == Command::SEND_TO_GROUP) {
        Relay(client, Envelope::Group, command);
    } else if (name == Command::SEND_TO_USER) {
        Relay(client, Envelope::User, command);
    } else if (name == Command::REQUEST_PING) {
        Tell(client, ServerMessage::PING);
    } else if (name == Command::JOIN_GAME) {
        JoinGame(client, command.Int("game_id").value_or(NO_ID));
    } else if (name == Command::EXIT_GAME) {
        ExitGame(client);
    } else if (name == Command::JOIN_GROUP) {
        JoinGroup(client, command.Int("group_id").value_or(NO_ID));
    } else if (name == Command::EXIT_GROUP) {
        // A missing id equals no group, and a late exit from group 4 does not take the client out
        // of group 5.
        if (client.group && client.group->id == command.Int("group_id")) ExitGroup(client);
    } else if (name == Command::REQUEST_PLAYER_COUNTS) {
        SendPlayerCounts(client, command);
    } else if (name == Command::CHANGE_USERNAME) {
        RefreshUsername(client);
    }
}

void Hub::Consult(Client& client, std::function<Sequel(Transaction&)> lookUp) {
    client.link->Hold();
    asio::post(storeThread, [this, link = client.link, lookUp = std::move(lookUp)]() mutable {
        std::optional<Transaction> db;
        Sequel sequel;
        try {
            // The optional outlives the try block, so the transaction is still open when the
            // sequel is posted.
            sequel = lookUp(db.emplace(store));
        } catch (const std::exception& error) {
            Log("game server: ", error.what());
        }
        // Posted while the transaction is open. A request that takes a right away is then either seen by the
        // look-up, or reaches the hub after the sequel and undoes it.
        asio::post(io, [link = std::move(link), sequel = std::move(sequel)] {
            // The sequels refer to the client, which is erased once its link is gone, so none may
            // run after that. The link itself is kept alive by this closure.
            if (!link->IsOpen()) return;
            // An empty sequel means that the look-up threw, and the app is then cut off.
            sequel ? sequel() : link->Close();
            link->Resume();
        });
    });
}

void Hub::Connect(Client& client, const FlatJson& command) {
    const int userID = command.Int("user_id").value_or(NO_ID);
    // Copied, because the command's strings are gone by the time the look-up runs.
    const std::string clientID(command.String("clientID"));
    Consult(client, [this, &client, userID, clientID](Transaction& db) -> Sequel {
        // If the device's session belongs to user 7, a command that claims user 8 is turned away.
        if (db.DeviceSession(Fingerprint(clientID)) != userID) {
            return [this, &client] { Dismiss(client, ServerMessage::DISCONNECT); };
        }
        return [this, &client, clientID, user = db.FindUser(userID).value()] { Admit(client, user, clientID); };
    });
}

void Hub::Admit(Client& client, const User& user, const std::string& clientID) {
    if (Client* older = FindClient(user.id)) {
        // The same client id means that the app has linked again, so its old link is closed
        // without this message.
        if (older->clientID != clientID) Tell(*older, ServerMessage::LOGIN_ON_ANOTHER_DEVICE);
        older->link->Close();
        Forget(*older);
    }
    client.userID = user.id;
    client.username = user.username;
    client.clientID = clientID;
    clientsByUser[user.id] = &client;
    client.link->Admit();
    Tell(client, ServerMessage::CONNECTED);
}

void Hub::Dismiss(Client& client, std::string_view lastMessage) {
    Tell(client, lastMessage);
    client.link->Close();
    Forget(client);
}

void Hub::Forget(Client& client) {
    // The group first, or it would be told that the client is back in the lobby.
    ExitGroup(client);
    ExitGame(client);
    // This can run twice for one client, at dismissal and when its link ends. By the second time
    // the entry may belong to the user's newer link, which must stay.
    if (FindClient(client.userID) == &client) clientsByUser.erase(client.userID);
}

// The command carries a name, but only the one that the HTTP API has accepted counts.
void Hub::RefreshUsername(Client& client) {
    // The id is copied here, so that the store thread never reads the client.
    Consult(client, [&client, userID = client.userID](Transaction& db) -> Sequel {
        return [&client, username = db.FindUser(userID).value().username] {
            // The exchange stores the new name and gives the old one, so an unchanged name is not
            // announced.
            if (std::exchange(client.username, username) == username) return;
            AnnounceMembers(client.game);
            AnnounceGroupMembers(client.group);
        };
    });
}

Hub::Client* Hub::FindClient(int userID) const {
    const auto found = clientsByUser.find(userID);
    return found == clientsByUser.end() ? nullptr : found->second;
}

void Hub::Tell(Client& client, std::string_view messageName) {
    client.link->Send(JsonObject{{"command", messageName}}.Text());
}

}  // namespace server
