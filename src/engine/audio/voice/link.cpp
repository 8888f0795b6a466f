#include "engine/audio/voice/link.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUdpSocket>

#include "engine/audio/voice/speaker.h"
#include "voice_wire/datagram.h"
#include "wire/json.h"

namespace {

constexpr qint64 MAX_REPLY_BYTES = 4096;

// Zero when the reply names none.
uint16_t PortOfReply(const QByteArray& reply) {
    const int port = Json::Parse(reply)["port"].Int();
    return port > 0 && port <= UINT16_MAX ? port : 0;
}

}  // namespace

class VoiceLink::Socket : public QObject {
public:
    Socket(VoiceLink& link, VoiceToken token) : link(link), token(std::move(token)) {}

    void FindRelay(const QUrl& url) {
        if (url.scheme() != "http" && url.scheme() != "https") return link.Fail("The voice address is no web address");
        QNetworkReply* reply = (new QNetworkAccessManager(this))->get(QNetworkRequest(url));
        reply->setReadBufferSize(MAX_REPLY_BYTES);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->manager()->deleteLater();
            if (reply->error() != QNetworkReply::NoError) return link.Fail(reply->errorString());
            const uint16_t port = PortOfReply(reply->readAll());
            if (port == 0) return link.Fail("The service has no voice relay");
            FindHost(reply->url().host(), port);
        });
    }

    void Send(const VoiceMessage& message) {
        if (cipher) {
            Write(cipher->Seal(message), relay);
        } else if (!std::holds_alternative<VoiceLogout>(message)) {
            Greet();
        }
    }

private:
    void FindHost(const QString& host, uint16_t relayPort) {
        port = relayPort;
        udp = new QUdpSocket(this);
        udp->setProxy(QNetworkProxy::NoProxy);
        if (!udp->bind()) return link.Fail(udp->errorString());
        connect(udp, &QUdpSocket::readyRead, this, &Socket::Read);
        QHostInfo::lookupHost(host, this, [this](const QHostInfo& found) {
            if (found.error() != QHostInfo::NoError) return link.Fail(found.errorString());
            candidates = found.addresses();
            Greet();
        });
    }

    // A name may stand for addresses on which the relay does not listen, so all are tried.
    void Greet() {
        for (const QHostAddress& address : candidates) Write(Greeting(token.bytes), address);
    }

    void Write(const std::string& datagram, const QHostAddress& address) {
        udp->writeDatagram(datagram.data(), std::ssize(datagram), address, port);
    }

    void Read() {
        do {
            QHostAddress sender;
            const qint64 size = udp->readDatagram(buffer.data(), buffer.size(), &sender);
            if (size < 0) return;
            const std::string_view datagram(buffer.data(), size);
            auto message = cipher ? cipher->Open(datagram) : OpenFirst(datagram, sender);
            if (message) link.Deliver(std::move(*message));
        } while (udp->hasPendingDatagrams());
    }

    std::optional<VoiceMessage> OpenFirst(std::string_view datagram, const QHostAddress& sender) {
        const auto session = SessionOfDatagram(datagram);
        if (!session) return std::nullopt;
        VoiceCipher offered(VoiceCipher::Side::Client, token.secret, *session);
        auto message = offered.Open(datagram);
        if (message) {
            cipher = offered;
            relay = sender;
        }
        return message;
    }

    VoiceLink& link;
    const VoiceToken token;
    QUdpSocket* udp = nullptr;
    QList<QHostAddress> candidates;
    QHostAddress relay;
    uint16_t port = 0;
    std::optional<VoiceCipher> cipher;
    std::array<char, MAX_DATAGRAM_BYTES> buffer;
};

VoiceLink::VoiceLink(const QString& serverUrl, VoiceToken token) : socket(new Socket(*this, std::move(token))) {
    socket->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, socket, &QObject::deleteLater);
    thread.start();
    QMetaObject::invokeMethod(socket, [this, serverUrl] { socket->FindRelay(QUrl(serverUrl)); });
}

VoiceLink::~VoiceLink() {
    Send(VoiceLogout{});
    QMetaObject::invokeMethod(socket, [this] { thread.quit(); });
    thread.wait();
}

void VoiceLink::Send(VoiceMessage message) {
    QMetaObject::invokeMethod(socket, [this, message = std::move(message)] { socket->Send(message); });
}

VoiceLink::News VoiceLink::TakeNews() {
    const std::lock_guard lock(mutex);
    return std::exchange(news, {});
}

void VoiceLink::AddSpeaker(VoiceSeat seat, std::shared_ptr<VoiceSpeaker> speaker) {
    const std::lock_guard lock(mutex);
    speakers[seat] = std::move(speaker);
}

void VoiceLink::RemoveSpeaker(VoiceSeat seat) {
    const std::lock_guard lock(mutex);
    speakers.erase(seat);
}

void VoiceLink::Deliver(VoiceMessage message) {
    const std::lock_guard lock(mutex);
    if (auto* roster = std::get_if<VoiceRoster>(&message)) {
        news.roster = std::move(*roster);
    } else if (auto* speech = std::get_if<VoiceSpeech>(&message); speech && speakers.contains(speech->seat)) {
        speakers[speech->seat]->Receive(speech->frame, std::move(speech->opus));
    }
}

void VoiceLink::Fail(const QString& error) {
    const std::lock_guard lock(mutex);
    news.error = error;
}
