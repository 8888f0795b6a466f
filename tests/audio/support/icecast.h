#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <list>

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
    bool Answers(const QString& path) const;

    QTemporaryDir folder;
    int port = 0;
    int tlsPort = 0;
    QProcess server;
    std::list<QProcess> sources;
};
