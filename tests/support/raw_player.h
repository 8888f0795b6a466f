// A user of the real server without the app: it speaks HTTP and the game link directly, and every call blocks.
#pragma once

#include <map>

#include "support/raw_socket.h"
#include "support/server_process.h"
#include "wire/json.h"
#include "wire/json_writer.h"

// A request's value: text, or a number written in decimal.
struct FieldValue {
    FieldValue(const char* text) : text(text) {}
    FieldValue(std::string text) : text(std::move(text)) {}
    FieldValue(std::integral auto number) : text(std::to_string(number)) {}

    std::string text;
};
using Fields = std::map<std::string, FieldValue>;

struct HttpReply {
    int status = 0;  // 0 when there was no answer
    std::string body;
};
// From another loopback address, such as "127.0.0.2", when one is given.
HttpReply Fetch(const ServerProcess& server, const std::string& path, const std::string& from = {});

// "ok" for a reply that says success, else its code.
std::string Verdict(const Json& reply);

class RawPlayer {
public:
    // A new device, and so a new user, who takes the name if one is given, on a machine of that loopback address.
    explicit RawPlayer(const ServerProcess& server, const std::string& username = {}, std::string from = {});

    // The endpoint is named without "script/" and ".php". The identifiers are added unless the fields hold them.
    Json Get(const std::string& endpoint, Fields fields = {}) const;
    Json Post(const std::string& endpoint, Fields fields = {}) const;
    Json PostMultipart(const std::string& endpoint, Fields fields) const;

    // Also takes over the id and the name that the reply gives.
    Json Bootstrap(int cachedLibraryVersion = 0);
    // Puzzle 1, 4 x 3 and private, but for the changes. Returns the instance.
    Json StartPuzzle(Fields changes = {}) const;
    // A save with no progress, but for the changes.
    Json Save(int instanceID, Fields changes = {}) const;

    // Opens the game link, and waits for "connected".
    void Link();
    // Each waits for the member list.
    Json JoinGame(int instanceID);
    Json JoinGroup(int workshopID);

    std::string ConnectCommand() const;
    void Send(const JsonObject& command) const;
    // The event's text, with this player as its sender.
    std::string Event(std::string_view name, const JsonObject& fields = {}) const;
    void SendToGame(int instanceID, const std::string& event, const JsonObject& options = {}) const;
    void SendToGroup(int workshopID, const std::string& event, const JsonObject& options = {}) const;
    void SendToUser(int userID, const std::string& event) const;

    // The next message; nothing once the link has ended.
    std::optional<std::string> Receive();
    // The next message of that name, passing over others.
    Json Await(std::string_view name);
    // Everything up to the answer to a ping. By then the server has dealt with all that this player sent.
    std::vector<std::string> Drain();

    const ServerProcess& server;
    const std::string from;
    std::string clientID;
    std::string accountID;
    int id = 0;
    std::string name;
    std::optional<RawSocket> link;

private:
    Fields Identified(Fields fields) const;
};
