// Stands in for the service where a test needs the exact bytes, or a fault that the real server never makes. It runs
// on the test's own thread, so it answers while frames are run.
#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

#include "wire/json_writer.h"

class ScriptedService {
public:
    static constexpr int USER_ID = 17;

    struct Reply {
        QByteArray body;
        int status = 200;
        qsizetype missingBytes = 0;  // Promised, but the connection closes first.
        bool held = false;           // Not sent before Release.
    };

    struct Request {
        QByteArray path;  // Without the leading slash.
        QByteArray query;
        QByteArray body;
    };

    // Answers the bootstrap with an account, an empty library and its own game server, and all else with 404.
    ScriptedService();

    QString Url() const;

    // Records for replies, with these keys in place of the usual ones.
    static JsonObject Puzzle(int id, JsonObject keys = {});
    static JsonObject Instance(int id, int puzzleID, JsonObject keys = {});
    static QByteArray Png(QColor colour, QSize size = {64, 48});

    // From now on this path, such as "script/log_in.php", gets this reply.
    void Answer(const QByteArray& path, Reply reply) { replies[path] = std::move(reply); }
    // The bootstrap's reply, with these keys in place of the usual ones. Gives the reply.
    QByteArray AnswerBootstrap(JsonObject keys);
    void Release();
    std::vector<Request> RequestsFor(const QByteArray& path) const;
    // Closes every new connection at once.
    bool down = false;

    // The game link. Unless it is silent, it answers "connect" and "request_ping", and nothing else.
    bool silent = false;
    void SendBytes(const QByteArray& bytes);
    void SendMessage(const QByteArray& text);
    void CloseLink();
    // What came over the newest link, raw and as commands.
    QByteArray linkBytes;
    QByteArrayList Commands() const;
    int numLinks = 0;

private:
    void Receive(QTcpSocket& socket);
    void ReceiveCommands();

    QTcpServer web;
    QTcpServer game;
    QPointer<QTcpSocket> link;
    std::map<QByteArray, Reply> replies;
    std::vector<Request> requests;
    std::vector<std::pair<QPointer<QTcpSocket>, Reply>> heldReplies;
};
