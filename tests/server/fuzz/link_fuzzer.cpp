// Feeds arbitrary bytes to the link of a guest who shares a game and a group with their host. Besides not crashing,
// the server must keep the host's link up and pass on nothing that the app would read as another's word.
#include <sodium.h>
#include <sys/socket.h>

#include <QTemporaryDir>
#include <asio/local/stream_protocol.hpp>
#include <asio/write.hpp>
#include <iostream>
#include <set>

#include "server/relay/hub.h"
#include "server/secrets.h"
#include "wire/framing.h"
#include "wire/json.h"
#include "wire/json_writer.h"

namespace {

using namespace server;

constexpr int HOST = 1;
constexpr int GUEST = 2;

std::string Framed(const JsonObject& command) { return command.Text() + COMMAND_END; }

std::string Arrival(int userID) {
    return Framed({{"command", "connect"}, {"clientID", std::to_string(userID)}, {"user_id", userID}}) +
           Framed({{"command", "join_game"}, {"game_id", 1}}) + Framed({{"command", "join_group"}, {"group_id", 1}});
}

void CheckMessageToHost(std::string_view text) {
    static const std::set<std::string> FROM_SERVER = {"connected", "members", "group_members", "ping"};
    static const std::set<std::string> FROM_GUEST = {"move",
                                                     "reserve_piece",
                                                     "move_group",
                                                     "sort",
                                                     "puzzle_finished",
                                                     "user_selection_state",
                                                     "request_save_state",
                                                     "save_state_complete",
                                                     "user_mute_state",
                                                     "chat_message",
                                                     "add_friend",
                                                     "target_invitation_cancelled",
                                                     "workshop_puzzle_progress"};
    const Json message = Json::Parse(text);
    const Json sender = message["sender_user_id"];
    const bool sound = (sender.Exists() ? FROM_GUEST : FROM_SERVER).contains(message["command"].Utf8()) &&
                       (!sender.Exists() || sender.Int() == GUEST) && text.find(MESSAGE_END) == text.npos &&
                       text.find(COMMAND_END) == text.npos;
    if (sound) return;
    std::cerr << "the host received: " << text << '\n';
    std::abort();
}

class World {
public:
    World() {
        Populate();
        PingAndCheck(Arrival(HOST));
    }

    void Try(std::string_view input) {
        Socket guest = Open();
        asio::write(guest, asio::buffer(Arrival(GUEST) + std::string(input)));
        guest.shutdown(Socket::shutdown_send);
        for (std::string ignored; Receive(guest, ignored);) continue;
        PingAndCheck("");
    }

private:
    using Socket = asio::local::stream_protocol::socket;

    void Populate() {
        Transaction db(store);
        for (const int id : {HOST, GUEST}) db.CreateUser(std::to_string(id), Fingerprint(std::to_string(id)));
        db.AddPuzzle({.id = 1});
        db.SetRole(db.CreateInstance({.puzzle_id = 1, .host = HOST}), GUEST, Role::Player);
        db.AddWorkshopMember(db.CreateWorkshop("", HOST, ""), GUEST);
        db.Commit();
    }

    // A socket pair, since thousands of TCP connections a second would use up the machine's ports.
    Socket Open() {
        int ends[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        hub.Accept(std::make_shared<Link>(asio::ip::tcp::socket(io, asio::ip::tcp::v4(), ends[0]), LinkLimits()));
        return {io, asio::local::stream_protocol(), ends[1]};
    }

    bool Receive(Socket& socket, std::string& input) {
        std::array<char, 4096> chunk;
        std::optional<size_t> size;
        socket.async_read_some(asio::buffer(chunk), [&](std::error_code, size_t received) { size = received; });
        while (!size) io.run_one();
        input.append(chunk.data(), *size);
        return size > 0;
    }

    void PingAndCheck(const std::string& commands) {
        asio::write(host, asio::buffer(commands + Framed({{"command", "request_ping"}})));
        std::string input;
        while (input.find(R"({"command":"ping"})" + std::string(MESSAGE_TRAILER)) == input.npos) {
            if (!Receive(host, input)) std::abort();
        }
        for (size_t start = 0, end = 0; (end = input.find(MESSAGE_TRAILER, start)) != input.npos;) {
            CheckMessageToHost(std::string_view(input).substr(start, end - start));
            start = end + MESSAGE_TRAILER.size();
        }
    }

    QTemporaryDir directory;
    Store store{directory.path().toStdString()};
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    Hub hub{io, store};
    Socket host = Open();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    if (sodium_init() < 0) std::abort();
    static World world;
    world.Try({data, size});
    return 0;
}
