#include "app/harness/scripted_service.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include "engine/core/clock.h"
#include "wire/framing.h"

namespace {

void Respond(QTcpSocket& socket, const ScriptedService::Reply& reply) {
    socket.write("HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(reply.body.size() + reply.missingBytes) + "\r\n\r\n" + reply.body);
    socket.disconnectFromHost();
}

}  // namespace

ScriptedService::ScriptedService() {
    web.listen(QHostAddress::LocalHost);
    game.listen(QHostAddress::LocalHost);
    AnswerBootstrap({});

    QObject::connect(&web, &QTcpServer::newConnection, [this] {
        QTcpSocket* socket = web.nextPendingConnection();
        if (down) return socket->abort();
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Receive(*socket); });
    });
    QObject::connect(&game, &QTcpServer::newConnection, [this] {
        if (down) return game.nextPendingConnection()->abort();
        CloseLink();
        link = game.nextPendingConnection();
        link->setSocketOption(QTcpSocket::LowDelayOption, 1);
        linkBytes.clear();
        ++numLinks;
        QObject::connect(link, &QTcpSocket::readyRead, [this] { ReceiveCommands(); });
    });
}

QString ScriptedService::Url() const { return QString("http://127.0.0.1:%1/").arg(web.serverPort()); }

// Of two equal keys, the first is read.
JsonObject ScriptedService::Puzzle(int id, JsonObject keys) {
    return keys.Append({{"id", id},
                        {"title", "Puzzle " + std::to_string(id)},
                        {"width", 400},
                        {"height", 300},
                        {"owner_id", -1},
                        {"custom_creator_id", -1}});
}

JsonObject ScriptedService::Instance(int id, int puzzleID, JsonObject keys) {
    return keys.Append(
        {{"id", id}, {"puzzle_id", puzzleID}, {"host", USER_ID}, {"players", USER_ID}, {"width", 5}, {"height", 5}});
}

QByteArray ScriptedService::Png(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray ScriptedService::AnswerBootstrap(JsonObject keys) {
    keys.Append({
        {"userID", USER_ID},
        {"username", "Ada"},
        {"terms_accepted", true},
        {"custom_username", true},
        {"tutorial_completed", true},
        {"puzzle_images_dir", "images"},
        {"puzzle_thumbnails_dir", "thumbnails"},
        {"server_time", static_cast<int>(Clock::Unix())},
        {"all_puzzles", JsonArray()},
        {"servers", JsonArray().Add(JsonObject{{"ID", 1}, {"address", "127.0.0.1"}, {"port", game.serverPort()}})},
    });
    const QByteArray reply = QByteArray::fromStdString(keys.Text());
    Answer("script/connect.php", {reply});
    return reply;
}

void ScriptedService::Receive(QTcpSocket& socket) {
    static const QRegularExpression HEAD(R"(\A\w+ /([^? ]*)\??(\S*) .*?\r\n\r\n)",
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression LENGTH(R"(content-length: (\d+))", QRegularExpression::CaseInsensitiveOption);

    const auto head = HEAD.match(QString::fromLatin1(socket.peek(socket.bytesAvailable())));
    const int bodyLength = LENGTH.match(head.captured()).captured(1).toInt();
    if (!head.hasMatch() || socket.bytesAvailable() < head.capturedLength() + bodyLength) return;
    requests.push_back(
        {head.captured(1).toLatin1(), head.captured(2).toLatin1(), socket.readAll().mid(head.capturedLength())});

    const auto scripted = replies.find(requests.back().path);
    const Reply reply = scripted == replies.end() ? Reply{"Not found", 404} : scripted->second;
    if (reply.held) {
        heldReplies.emplace_back(&socket, reply);
    } else {
        Respond(socket, reply);
    }
}

void ScriptedService::Release() {
    for (const auto& [socket, reply] : std::exchange(heldReplies, {})) {
        if (socket && socket->state() == QTcpSocket::ConnectedState) Respond(*socket, reply);
    }
}

std::vector<ScriptedService::Request> ScriptedService::RequestsFor(const QByteArray& path) const {
    std::vector<Request> matching = requests;
    std::erase_if(matching, [&](const Request& request) { return request.path != path; });
    return matching;
}

void ScriptedService::ReceiveCommands() {
    const qsizetype numKnown = Commands().size();
    linkBytes += link->readAll();
    if (silent) return;
    for (const QByteArray& command : Commands().mid(numKnown)) {
        if (command.startsWith(R"({"command":"connect")")) SendMessage(R"({"command":"connected"})");
        if (command.startsWith(R"({"command":"request_ping")")) SendMessage(R"({"command":"ping"})");
    }
}

void ScriptedService::SendBytes(const QByteArray& bytes) {
    link->write(bytes);
    link->flush();
}

void ScriptedService::SendMessage(const QByteArray& text) { SendBytes(text + MESSAGE_TRAILER.data()); }

void ScriptedService::CloseLink() {
    if (link) link->close();
}

QByteArrayList ScriptedService::Commands() const {
    QByteArrayList commands = linkBytes.mid(BYTE_ORDER_MARK.size()).split(COMMAND_END);
    commands.removeLast();
    return commands;
}
