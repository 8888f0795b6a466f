// Who is linked, who is in which game and group, and what each of them may send to the others.
//
// Everything happens on one thread. A command that needs the store holds its own link while a second thread looks
// the answer up, so play never waits for the database.
#pragma once

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <list>
#include <unordered_map>

#include "server/relay/flat_json.h"
#include "server/relay/link.h"
#include "server/store/store.h"

namespace server {

class Hub {
public:
    Hub(asio::io_context& io, Store& store);

    // onGone comes once the link is closed and forgotten.
    void Accept(std::shared_ptr<Link> link, std::function<void()> onGone = {});
    // Tells every app that the service is going down, and closes its link.
    void ShutDown();
    // Without a word to the user, whom the host's own event tells.
    void RemoveFromGame(int userID, int instanceID);
    // Ends the user's link if it comes from that device.
    void Disconnect(int userID, const std::string& device);

    bool IsInGame(int userID, int instanceID) const;
    bool IsInGroup(int userID, int workshopID) const;
    // The client id that the user's link was opened with; empty without a link.
    std::string ClientIDOf(int userID) const;
    // Called after a user has left a game or a group, for whatever reason.
    std::function<void(int userID)> onLeft;

private:
    struct Client;

    // A game or a group, for as long as somebody is in it.
    struct Room {
        int id = 0;
        int host = 0;
        std::vector<Client*> members;
        // What is being broadcast to the members, but one, while nobody has begun to write it: each reads it from
        // here, so a relayed event is copied once, not once for each of them. Their queues hold it, the room does not.
        mutable std::weak_ptr<SharedMessages> outgoing;
        mutable int outgoingExcludedUserID = NO_ID;
    };
    using Rooms = std::unordered_map<int, Room>;

    struct Client {
        std::shared_ptr<Link> link;
        int userID = NO_ID;
        std::string username;
        std::string clientID;
        Room* game = nullptr;
        Room* group = nullptr;
    };

    // The look-up runs on the store's thread, and returns what is then to be done on ours.
    using Sequel = std::function<void()>;
    void Consult(Client& client, std::function<Sequel(Transaction&)> lookUp);

    // hub.cpp
    void Handle(Client& client, std::string_view text);
    void Connect(Client& client, const FlatJson& command);
    void Admit(Client& client, const User& user, const std::string& clientID);
    void Dismiss(Client& client, std::string_view lastMessage);
    void Forget(Client& client);
    void RefreshUsername(Client& client);
    Client* FindClient(int userID) const;
    static void Tell(Client& client, std::string_view messageName);

    // rooms.cpp
    void JoinGame(Client& client, int instanceID);
    void JoinGroup(Client& client, int workshopID);
    void ExitGame(Client& client);
    void ExitGroup(Client& client);
    void SendPlayerCounts(Client& client, const FlatJson& command) const;
    static Room* Enter(Rooms& rooms, int id, int host, Client& client);
    Room* Leave(Rooms& rooms, Room*& room, Client& client) const;
    static void AnnounceMembers(const Room* game);
    static void AnnounceGroupMembers(const Room* group);
    static void Broadcast(const Room& room, std::string_view message, int excludedUserID = NO_ID);

    // events.cpp
    enum class Envelope { Game, Group, User };
    enum class Sender;
    struct Delivery;
    static std::optional<Sender> WhoMaySend(std::string_view event, Envelope envelope);
    void Relay(Client& client, Envelope envelope, const FlatJson& command);
    bool MaySendNow(const Client& client, Sender rule, const Delivery& delivery, const FlatJson& event) const;
    void DeliverIfStoreAllows(Client& client, Sender rule, int instanceID, Delivery delivery);
    void Deliver(const Delivery& delivery) const;
    const Room* FindRoom(Envelope envelope, int id) const;

    asio::io_context& io;
    Store& store;
    std::list<Client> clients;
    std::unordered_map<int, Client*> clientsByUser;
    Rooms games;
    Rooms groups;
    asio::thread_pool storeThread{1};
};

}  // namespace server
