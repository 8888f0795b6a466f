#include "engine/audio/voice/link.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "engine/audio/voice/speaker.h"
#include "wire/json.h"

namespace {

constexpr qint64 MAX_REPLY_BYTES = 4096;
// Waking for each datagram costs more than reading it. While datagrams keep coming, they are read this often, which
// holds one back by no more than a block of the mixer's.
constexpr int READ_INTERVAL_MS = 10;
// How often a reader that could not get an alarm looks whether it is to stop.
constexpr int UNALARMED_WAIT_MS = 100;

// Zero when the reply names none.
uint16_t PortOfReply(const QByteArray& reply) {
    const int port = Json::Parse(reply)["port"].Int();
    return port > 0 && port <= UINT16_MAX ? port : 0;
}

// Wakes a thread that waits for its socket.
class Alarm {
public:
    Alarm() : descriptor(eventfd(0, EFD_CLOEXEC)) {}
    ~Alarm() {
        if (descriptor >= 0) close(descriptor);
    }
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    void Ring() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
    }

    // Waits until `socket` can be read, the alarm rings or `milliseconds` have passed (-1: however long it takes), and
    // says whether it rang.
    bool Wait(int socket, int milliseconds) const {
        if (descriptor < 0 && (milliseconds < 0 || milliseconds > UNALARMED_WAIT_MS)) milliseconds = UNALARMED_WAIT_MS;
        std::array<pollfd, 2> watched{{{.fd = descriptor, .events = POLLIN}, {.fd = socket, .events = POLLIN}}};
        while (poll(watched.data(), watched.size(), milliseconds) < 0 && errno == EINTR) {
        }
        return watched[0].revents != 0;
    }

private:
    int descriptor;
};

}  // namespace

// Finds the relay's addresses.
class VoiceLink::Finder : public QObject {
public:
    explicit Finder(VoiceLink& link) : link(link) {}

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

private:
    void FindHost(const QString& host, uint16_t port) {
        if (!link.udp.IsOpen()) return link.Fail(link.udp.Error());
        QHostInfo::lookupHost(host, this, [this, port](const QHostInfo& found) {
            if (found.error() != QHostInfo::NoError) return link.Fail(found.errorString());
            std::vector<UdpSocket::Address> addresses;
            for (const QHostAddress& address : found.addresses()) {
                if (const auto reachable = link.udp.AddressOf(address, port)) addresses.push_back(*reachable);
            }
            if (addresses.empty()) return link.Fail("The voice relay cannot be reached from here");
            link.Found(std::move(addresses));
        });
    }

    VoiceLink& link;
};

VoiceLink::VoiceLink(const QString& serverUrl, VoiceToken token)
    : token(std::move(token)),
      finder(new Finder(*this)),
      reader([this](const std::stop_token& stop) { ReadUntil(stop); }) {
    finder->moveToThread(&lookup);
    QObject::connect(&lookup, &QThread::finished, finder, &QObject::deleteLater);
    lookup.start();
    QMetaObject::invokeMethod(finder, [this, serverUrl] { finder->FindRelay(QUrl(serverUrl)); });
}

VoiceLink::~VoiceLink() {
    Send(VoiceLogout{});
    reader.request_stop();
    QMetaObject::invokeMethod(finder, [this] { lookup.quit(); });
    lookup.wait();
}

void VoiceLink::Send(const VoiceMessage& message) {
    // Held while sending, so that datagrams leave in the order of their counters.
    const std::lock_guard lock(sending);
    if (cipher) return udp.Send(cipher->Seal(message), relay);
    if (!std::holds_alternative<VoiceLogout>(message)) Greet();
}

void VoiceLink::Found(std::vector<UdpSocket::Address> addresses) {
    const std::lock_guard lock(sending);
    candidates = std::move(addresses);
    Greet();
}

// A name may stand for addresses on which the relay does not listen, so all are tried.
void VoiceLink::Greet() {
    const std::string greeting = Greeting(token.bytes);
    for (const UdpSocket::Address& address : candidates) udp.Send(greeting, address);
}

// Once something has come, the socket is read again only after a pause, until a pause has passed in which nothing came.
void VoiceLink::ReadUntil(const std::stop_token& stop) {
    const Alarm alarm;
    const std::stop_callback ring(stop, [&alarm] { alarm.Ring(); });
    bool pausing = false;
    while (!alarm.Wait(pausing ? -1 : udp.Descriptor(), pausing ? READ_INTERVAL_MS : -1) && !stop.stop_requested()) {
        pausing = udp.ReceiveAll([this](std::string_view datagram, const UdpSocket::Address& sender) {
            Receive(datagram, sender);
        }) > 0;
    }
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

// The first datagram that opens under the token's secret names the relay's session and address.
void VoiceLink::Receive(std::string_view datagram, const UdpSocket::Address& sender) {
    std::optional<VoiceMessage> message;
    {
        const std::lock_guard lock(sending);
        if (cipher) {
            message = cipher->Open(datagram);
        } else if (const auto session = SessionOfDatagram(datagram)) {
            VoiceCipher offered(VoiceCipher::Side::Client, token.secret, *session);
            message = offered.Open(datagram);
            if (message) {
                cipher = offered;
                relay = sender;
            }
        }
    }
    if (message) Deliver(std::move(*message));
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
