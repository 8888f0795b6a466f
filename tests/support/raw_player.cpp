/*
 * Acts as one user by sending plain requests and commands. An HTTP call adds the identifiers,
 * encodes the fields, opens a connection of its own in Exchange and parses the body as JSON. Link
 * commands are JSON texts ended by COMMAND_END, and messages are read up to MESSAGE_TRAILER. The
 * constructor bootstraps first, because the link's connect command needs the id and the name from
 * that reply. Link must come before any call that sends or receives on the link: until then link
 * is empty and value() throws.
 */
#include "support/raw_player.h"

#include <httplib.h>

#include <QUrl>
#include <QUuid>
#include <csignal>

#include "wire/framing.h"

namespace {

constexpr time_t PATIENCE_SECONDS = 60;

// Runs one request on a new connection. If no answer comes, the result has status 0 and an empty
// body; nothing is thrown.
template <typename Send>
HttpReply Exchange(const ServerProcess& server, Send send, const std::string& from = {}) {
    // The server may hang up on a body that it refuses.
    std::signal(SIGPIPE, SIG_IGN);
    httplib::Client client("127.0.0.1", server.HttpPort());
    if (!from.empty()) client.set_interface(from);
    // UrlEncode has already encoded the query, so the client must send the path as it stands.
    client.set_url_encode(false);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(PATIENCE_SECONDS);
    client.set_write_timeout(PATIENCE_SECONDS);
    const httplib::Result result = send(client);
    return result ? HttpReply{result->status, result->body} : HttpReply{};
}

// "connect" becomes "/script/connect.php".
std::string PathOf(const std::string& endpoint) { return "/script/" + endpoint + ".php"; }

// Only values are encoded, so keys must be plain. The fields {"a", "x y"} and {"b", "&"} give
// "a=x%20y&b=%26".
std::string UrlEncode(const Fields& fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        if (!text.empty()) text += '&';
        text += key + '=' + QByteArray::fromStdString(value.text).toPercentEncoding().toStdString();
    }
    return text;
}

Json JsonOf(const HttpReply& reply) { return Json::Parse(std::string_view(reply.body)); }

}  // namespace

HttpReply Fetch(const ServerProcess& server, const std::string& path, const std::string& from) {
    return Exchange(server, [&](httplib::Client& client) { return client.Get(path); }, from);
}

std::string Verdict(const Json& reply) {
    if (!reply.Exists()) return "no reply";
    // Success is the string "true"; a JSON boolean would not count.
    return reply["success"].IsString() && reply["success"].Utf8() == "true" ? "ok" : reply["message"].Utf8();
}

RawPlayer::RawPlayer(const ServerProcess& server, const std::string& username, std::string from)
    : server(server), from(std::move(from)), clientID(QUuid::createUuid().toString(QUuid::Id128).toStdString()) {
    Bootstrap();
    if (username.empty()) return;
    if (Verdict(Get("change_username", {{"username", username}})) != "ok") throw std::runtime_error("name refused");
    // Bootstrap has set the name that the server gave; it is replaced only after the server has
    // accepted the new one.
    name = username;
}

Fields RawPlayer::Identified(Fields fields) const {
    // Inserting into a map leaves keys that are already there alone, so a test can pass its own
    // unique_id.
    fields.insert({{"unique_id", clientID}, {"account_id", accountID}});
    return fields;
}

Json RawPlayer::Get(const std::string& endpoint, Fields fields) const {
    return JsonOf(Fetch(server, PathOf(endpoint) + '?' + UrlEncode(Identified(std::move(fields))), from));
}

Json RawPlayer::Post(const std::string& endpoint, Fields fields) const {
    return JsonOf(Exchange(
        server,
        [&](httplib::Client& client) {
            return client.Post(PathOf(endpoint), UrlEncode(Identified(fields)), "application/x-www-form-urlencoded");
        },
        from));
}

Json RawPlayer::PostMultipart(const std::string& endpoint, Fields fields) const {
    httplib::MultipartFormDataItems parts;
    for (const auto& [key, value] : Identified(std::move(fields))) {
        // Only the picture gets a file name, which marks its part as an uploaded file; the others
        // are ordinary form fields.
        parts.push_back({.name = key, .content = value.text, .filename = key == "imageUpload" ? "image.png" : ""});
    }
    return JsonOf(
        Exchange(server, [&](httplib::Client& client) { return client.Post(PathOf(endpoint), parts); }, from));
}

Json RawPlayer::Bootstrap(int cachedLibraryVersion) {
    const Json reply = Get("connect", {{"cached_puzzle_library_version", cachedLibraryVersion}});
    if (!reply["userID"].Exists()) throw std::runtime_error("the bootstrap failed: " + Verdict(reply));
    id = reply["userID"].Int();
    name = reply["username"].Utf8();
    return reply;
}

Json RawPlayer::StartPuzzle(Fields changes) const {
    // These are defaults: insert skips the keys that the caller has set, so {"open", 1} in the
    // changes wins over the 0 here.
    changes.insert({{"puzzle_id", 1},
                    {"width", 4},
                    {"height", 3},
                    {"rotate_pieces", 0},
                    {"allow_auto_sort", 1},
                    {"show_box", 1},
                    {"open", 0},
                    {"chosen_from_popular", 0}});
    return Post("start_puzzle", std::move(changes));
}

Json RawPlayer::Save(int instanceID, Fields changes) const {
    // As in StartPuzzle, values given by the caller win. "a:0:{}" is an empty array in PHP's
    // serialised form.
    changes.insert({{"instance_id", instanceID},
                    {"num_moves_made", 0},
                    {"num_pieces_placed", 0},
                    {"num_connections_made", 0},
                    {"num_connections_made_by_member", "a:0:{}"},
                    {"last_played_time", std::time(nullptr)},
                    {"completion_time", 0},
                    {"time_elapsed", 0},
                    {"state", "{}"}});
    return PostMultipart("save_state", std::move(changes));
}

std::string RawPlayer::ConnectCommand() const {
    const JsonObject command{{"command", "connect"},          {"client_version", "13"},
                             {"clientID", clientID},          {"basic_clientID", clientID},
                             {"device_type", "test,Linux"},   {"segment_id", "1"},
                             {"user_id", std::to_string(id)}, {"username", name}};
    // The byte order mark stands before this command only; Send writes none.
    return std::string(BYTE_ORDER_MARK) + command.Text(Closing::TrailingComma) + COMMAND_END;
}

void RawPlayer::Link() {
    // A second call closes the earlier connection, as emplace destroys the old socket first. A
    // failed write is not checked here, but Await then throws when the link ends.
    link.emplace(server.GamePort(), from.empty() ? nullptr : from.c_str()).Write(ConnectCommand());
    Await("connected");
}

Json RawPlayer::JoinGame(int instanceID) {
    Send({{"command", "join_game"}, {"game_id", std::to_string(instanceID)}});
    // Messages that come before the list are dropped by Await.
    return Await("members");
}

Json RawPlayer::JoinGroup(int workshopID) {
    Send({{"command", "join_group"}, {"group_id", std::to_string(workshopID)}});
    return Await("group_members");
}

void RawPlayer::Send(const JsonObject& command) const {
    // The result of Write is ignored: a closed link shows only at the next read, where Await and
    // Drain throw and Receive gives nothing.
    link.value().Write(command.Text(Closing::TrailingComma) + COMMAND_END);
}

// Gives the text without a terminator, just as Receive returns it, so the two can be compared
// directly.
std::string RawPlayer::Event(std::string_view eventName, const JsonObject& fields) const {
    return JsonObject{{"command", eventName}, {"sender_user_id", id}}.Append(fields).Text(Closing::TrailingComma);
}

void RawPlayer::SendToGame(int instanceID, const std::string& event, const JsonObject& options) const {
    // The event travels as a string value, JSON text inside JSON, and not as a nested object.
    Send(
        JsonObject{{"command", "send_to_game"}, {"recipient_game_id", instanceID}}.Append(options).Add("event", event));
}

void RawPlayer::SendToGroup(int workshopID, const std::string& event, const JsonObject& options) const {
    Send(JsonObject{{"command", "send_to_group"}, {"recipient_group_id", workshopID}}.Append(options).Add("event",
                                                                                                          event));
}

void RawPlayer::SendToUser(int userID, const std::string& event) const {
    Send({{"command", "send_to_user"}, {"recipient_user_id", userID}, {"event", event}});
}

std::optional<std::string> RawPlayer::Receive() { return link.value().ReadUntil(MESSAGE_TRAILER); }

// Messages passed over are lost to later calls, so await them in the order in which they come.
Json RawPlayer::Await(std::string_view messageName) {
    while (const auto text = Receive()) {
        const Json message = Json::Parse(std::string_view(*text));
        if (message["command"].Utf8() == messageName) return message;
    }
    throw std::runtime_error("the link ended before " + std::string(messageName));
}

std::vector<std::string> RawPlayer::Drain() {
    Send({{"command", "request_ping"}});
    std::vector<std::string> messages;
    while (const auto text = Receive()) {
        // Compares the whole text, so an event that merely contains the word ping is kept. The
        // ping's answer itself is not returned.
        if (*text == R"({"command":"ping"})") return messages;
        messages.push_back(*text);
    }
    throw std::runtime_error("the link ended before the answer to a ping");
}
