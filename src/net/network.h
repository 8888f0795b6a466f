// Who this client is to the service, and its one link to a game server, which it keeps up for as long as it runs.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/http.h"
#include "engine/platform/tcp.h"

class Json;

struct ServerInfo {
    explicit ServerInfo(const Json& json);

    int ID;
    QString address;
    int port;
    QString name;
    QString language;
};

class Network : public Component {
public:
    static constexpr double PAUSE_BEFORE_RETRY = 10;
    static constexpr double CONNECT_TIMEOUT = 5;
    static constexpr double RESPONSE_EXPECTATION_PERIOD = 30;
    static constexpr int INPUT_BUFFER_CAPACITY = 32768;

    static inline Network* instance = nullptr;

    Network();
    ~Network() override;

    // The preferences that name the device and its account to the service. Losing them loses the user.
    static constexpr const char* CLIENT_ID_KEY = "clientID";
    static constexpr const char* ACCOUNT_ID_KEY = "accountID";
    // The forms in which the ids are made: the client id is drawn here, the account id issued by the service.
    static bool IsClientID(const QString& id);
    static bool IsAccountID(const QString& id);
    // Made on first use. Whoever knows it can act as this device's user.
    static QString GetClientID();
    static QString GetAccountID();
    static void SetAccountID(const QString& accountID);
    static Form GetIdentifiers();
    static TaskOf<WebResponse> RequestFromWeb(WebRequest request) { return Fetch(std::move(request)); }

    void CompileServerList(const Json& bootstrapReply);
    // Starts the connect loop, unless it is running.
    void Connect();
    // The connect loop opens a new link within PAUSE_BEFORE_RETRY.
    void CloseSocket();

    // Dropped while the link is down. If a response is expected and nothing arrives in time, the link counts as lost.
    void SendCommand(std::string_view text, bool expectResponse = false);
    bool ExpectingResponse() const { return expect_response_deadline != 0; }
    // Pings a server that has been silent for this long.
    void KeepAlive(double silence);

    bool fatalError = false;  // Ends the connect loop for good.
    bool socketReady = false;
    QByteArray inputBuffer;  // Received, and not yet dispatched.
    int segmentID = 0;
    std::vector<ServerInfo> servers;
    double prevCommandSentTime = 0;
    double prevReceivedDataTime = 0;
    int connectedServerID = -1;
    QString connectedServerAddress;

protected:
    void Update() override;

private:
    Task ConnectLoop();
    Task SetupSocket(ServerInfo server);
    void ConnectWithGameServer();
    void WriteSocket(std::string_view text);
    void ReadSocket();

    TaskHandle connectLoop;
    std::unique_ptr<TcpClient> mySocket;
    qsizetype inputBufferCapacity = INPUT_BUFFER_CAPACITY;
    double expect_response_deadline = 0;
};
