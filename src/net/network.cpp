#include "net/network.h"

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "wire/framing.h"
#include "wire/json.h"
#include "wire/json_writer.h"
#include "wire/messages.h"

ServerInfo::ServerInfo(const Json& json)
    : ID(json["ID"].Int()),
      address(json["address"].Text()),
      port(json["port"].Int()),
      name(json["name"].Text()),
      language(json["language"].Text()) {}

Network::Network() { instance = this; }

Network::~Network() {
    StopTasks();
    instance = nullptr;
}

void Network::CompileServerList(const Json& bootstrapReply) {
    servers.clear();
    for (const Json& element : bootstrapReply["servers"].Elements()) {
        const ServerInfo& server = servers.emplace_back(element);
        Log("Server #", servers.size() - 1, " ID: ", server.ID, ", address: ", server.address, ", port: ", server.port,
            ", name: ", server.name, ", language: ", server.language);
    }
}

void Network::Connect() {
    if (!connectLoop.IsRunning()) connectLoop = StartTask(ConnectLoop());
}

Task Network::ConnectLoop() {
    co_await NextFrame();
    while (!fatalError) {
        if (!socketReady) Log("ConnectLoop(): Socket not ready, attempting connection.");
        // By index, since a bootstrap may replace the list during an attempt.
        for (size_t i = 0; i < servers.size() && !socketReady; ++i) {
            co_await SetupSocket(servers[i]);
            if (socketReady) ConnectWithGameServer();
        }
        co_await RealSeconds(PAUSE_BEFORE_RETRY);
    }
}

Task Network::SetupSocket(ServerInfo server) {
    CloseSocket();
    auto socket = std::make_unique<TcpClient>(server.address, server.port);
    const double deadline = Clock::Real() + CONNECT_TIMEOUT;
    co_await Until([&] { return !socket->IsConnecting() || Clock::Real() > deadline; });

    if (socket->IsConnecting()) {
        Log("Timed out when attempting to connect TcpClient to ", server.address, ":", server.port);
    } else if (!socket->Write(BYTE_ORDER_MARK)) {
        Log("Could not connect to ", server.address, ":", server.port);
    } else {
        mySocket = std::move(socket);
        socketReady = true;
        connectedServerID = server.ID;
        connectedServerAddress = server.address;
        Log("socket connection established to ", server.address, ":", server.port);
    }
}

void Network::ConnectWithGameServer() {
    const JsonObject command{
        {"command", Command::CONNECT},
        {"client_version", std::to_string(Main::CLIENT_VERSION)},
        {"clientID", GetClientID()},
        {"basic_clientID", GetClientID()},
        {"device_type", Device::Model() + ',' + Device::OperatingSystem()},
        {"segment_id", std::to_string(segmentID)},
        {"user_id", std::to_string(Main::instance->userID)},
        {"username", Main::instance->username},
    };
    SendCommand(command.Text(Closing::TrailingComma), true);
}

void Network::CloseSocket() {
    mySocket.reset();
    socketReady = false;
    connectedServerID = -1;
    // Neither may harm the next link.
    inputBuffer.clear();
    expect_response_deadline = 0;
}

void Network::SendCommand(std::string_view text, bool expectResponse) {
    if (!socketReady) return;
    WriteSocket(text);
    if (expectResponse) expect_response_deadline = Clock::Real() + RESPONSE_EXPECTATION_PERIOD;
    prevCommandSentTime = Clock::Real();
}

void Network::KeepAlive(double silence) {
    if (ExpectingResponse() || Clock::Real() - prevReceivedDataTime < silence) return;
    SendCommand(JsonObject{{"command", Command::REQUEST_PING}}.Text(), true);
}

// A failure is handed on by the next read, so that no sender finds the puzzle closed under its feet.
void Network::WriteSocket(std::string_view text) {
    if (!mySocket->Write(std::string(text) + COMMAND_END)) {
        Log("WriteSocket() exception, closing socket. ", mySocket->Error());
    }
}

void Network::ReadSocket() {
    const QByteArray bytes = mySocket->Read(inputBufferCapacity - inputBuffer.size());
    if (bytes.isEmpty()) {
        // Only now that the server's last words have been dispatched.
        if (mySocket->IsConnected()) return;
        Log("ReadSocket() exception, closing socket. ", mySocket->Error());
        Main::instance->DisconnectEventReceived();
        return;
    }
    inputBuffer += bytes;
    expect_response_deadline = 0;
    prevReceivedDataTime = Clock::Real();
    if (inputBuffer.size() == inputBufferCapacity) {
        inputBufferCapacity += INPUT_BUFFER_CAPACITY;
        Log("Expanded inputBufferCapacity to ", inputBufferCapacity);
    }
}

void Network::Update() {
    if (socketReady) ReadSocket();
    if (ExpectingResponse() && expect_response_deadline < Clock::Real()) {
        Main::instance->DisconnectEventReceived();
        Log("Assuming disconnection because did not receive expected response.");
    }
}
