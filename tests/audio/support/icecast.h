#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <list>
#include <utility>
#include <vector>

// A real radio server on loopback, whose stations each send one tone. It throws when it cannot be set up.
class Icecast {
public:
    Icecast();
    ~Icecast();

    // The ending of the mount chooses the format: "a.mp3", "b.aac" or "c.ogg". Returns once the station is on air.
    void Broadcast(const QString& mount, int hertz);
    void SetTitle(const QString& mount, const QString& title);

    void Freeze();
    void Thaw();
    void Kill();
    // After Kill, at the same address and with nothing on air.
    void Start();

    QString Url(const QString& path) const;
    // Served with a certificate that nobody vouches for.
    QString UntrustedUrl(const QString& path) const;

    // A web page that is no audio.
    static constexpr char PAGE[] = "index.html";
    // In each channel: a mono tone of 0.25, spread over two.
    static constexpr double TONE_LEVEL = 0.177;

private:
    void WriteFiles();
    QString Command() const;
    QString ServerLog() const;
    bool Answers(const QString& path) const;

    const QHostAddress address;
    const int port;  // And the one after it, for TLS.
    QTemporaryDir folder;
    QProcess server;
    std::list<QProcess> sources;
    // What is on air, as mount and pitch, to be broadcast again when the server is started again.
    std::vector<std::pair<QString, int>> programme;
    static constexpr int MAX_RESTARTS = 3;
    int restarts = 0;
};
