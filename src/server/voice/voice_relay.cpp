/*
 * Handles one datagram at a time: a greeting with a login token makes a session, and a sealed
 * message for a session carries speech, a wish for a channel or a logout. While a datagram is
 * handled, buffer and sender describe it, and the methods read sender directly. The channels hold
 * plain pointers into the sessions, so a session has to go through Leave before it is erased. A
 * session has a seat exactly while it is listed in a channel.
 */
#include "server/voice/voice_relay.h"

#include "voice_wire/names.h"

namespace server {
namespace {

// Counted in ticks of CountSeconds, so a session ends on the 21st tick without an accepted
// message.
constexpr int MAX_SILENT_SECONDS = 20;
// Three times what a client sends, which leaves room for a burst after a stall.
constexpr int MAX_MESSAGES_PER_SECOND = 150;

asio::ip::udp::socket Listen(asio::io_context& io, const asio::ip::udp::endpoint& endpoint) try {
    asio::ip::udp::socket socket(io, endpoint);
    // Send would otherwise hold up the whole thread whenever the socket's send buffer is full.
    socket.non_blocking(true);
    return socket;
} catch (const std::system_error& error) {
    throw std::runtime_error("cannot listen on voice port " + std::to_string(endpoint.port()) + ": " +
                             error.code().message());
}

}  // namespace

VoiceRelay::VoiceRelay(asio::io_context& io, Hub& hub, const asio::ip::udp::endpoint& endpoint, std::string tokenKey)
    : hub(hub), gatekeeper(hub, std::move(tokenKey)), socket(Listen(io, endpoint)), secondTimer(io) {
    hub.onLeft = [this](int userID) { Evict(userID); };
    ReceiveNext();
    CountSeconds();
}

// The callback holds this relay's address, so it must not outlive it. The hub in turn has to
// outlive the relay.
VoiceRelay::~VoiceRelay() { hub.onLeft = nullptr; }

// The pending handlers still run once after this and find the socket closed, which stops both
// loops. The relay must still exist when they do.
void VoiceRelay::ShutDown() {
    socket.close();
    secondTimer.cancel();
}

void VoiceRelay::ReceiveNext() {
    socket.async_receive_from(asio::buffer(buffer), sender, [this](std::error_code error, size_t size) {
        if (!socket.is_open()) return;
        // A receive error is treated as an empty datagram, so that one failure does not end the
        // loop.
        const std::string_view datagram(buffer.data(), error ? 0 : size);
        if (const auto token = TokenOfGreeting(datagram)) Greet(*token);
        if (const auto number = SessionOfDatagram(datagram)) Open(*number, datagram);
        // Comes last because the token and the datagram are views into the buffer that the next
        // receive overwrites.
        ReceiveNext();
    });
}

void VoiceRelay::Greet(std::string_view token) {
    if (token.empty()) return;
    // The client repeats its greeting when the answer was lost.
    for (auto& [number, session] : sessions) {
        // Redeeming the same token again would fail, as its serial is spent, so a repeated
        // greeting is answered from the session it already made.
        if (session.address == sender && session.unprovenToken == token) return SendRoster(session);
    }
    const auto pass = gatekeeper.Redeem(token);
    // A token that names a channel is no login; it belongs in a wish.
    if (!pass || !pass->channel.empty()) return;

    // Only sessions that are still unproven give way here. One that is in use goes on until the
    // new client proves itself in Open.
    EndSessions([&](const Session& other) { return other.userID == pass->userID && !other.unprovenToken.empty(); });
    const uint64_t number = RandomNumber();
    Session session{pass->userID, {VoiceCipher::Side::Relay, pass->secret, number}, sender, std::string(token)};
    SendRoster(sessions.emplace(number, std::move(session)).first->second);
}

void VoiceRelay::Open(uint64_t number, std::string_view datagram) {
    const auto found = sessions.find(number);
    if (found == sessions.end()) return;
    Session& session = found->second;
    const auto message = session.cipher.Open(datagram);
    // Datagrams that do not open are not counted. The 151st message within a tick is dropped, and
    // dropped messages do not reset the silence below.
    if (!message || ++session.messagesThisSecond > MAX_MESSAGES_PER_SECOND) return;

    session.silentSeconds = 0;
    // A device may move to another network in the middle of a conversation.
    session.address = sender;
    // The first message that opens proves the secret, and now the user's other sessions end.
    // Erasing them leaves found and session valid, since an unordered_map keeps references to its
    // other elements.
    if (!std::exchange(session.unprovenToken, {}).empty()) {
        EndSessions([&](const Session& other) { return other.userID == session.userID && &other != &session; });
    }

    if (const auto* speech = std::get_if<VoiceSpeech>(&*message)) {
        Forward(session, *speech);
    } else if (const auto* wish = std::get_if<VoiceWish>(&*message)) {
        Grant(session, *wish);
    } else if (std::holds_alternative<VoiceLogout>(*message)) {
        Leave(session);
        sessions.erase(found);
    }
}

void VoiceRelay::Grant(Session& session, const VoiceWish& wish) {
    // A wish that is not newer than the last is a repeat and is answered with the present roster.
    // A newer one takes the session out of its channel first, so it ends up in none if the token
    // is refused.
    if (wish.number > session.wish) {
        session.wish = wish.number;
        Leave(session);
        const auto pass = gatekeeper.Redeem(wish.channelToken);
        if (pass && pass->userID == session.userID && gatekeeper.MayBeIn(session.userID, pass->channel)) {
            // Join announces the roster to the whole channel, this session included, so no
            // separate answer is needed.
            return Join(session, pass->channel);
        }
    }
    SendRoster(session);
}

// The seat keeps a late packet from reaching a channel that it was not spoken in.
void VoiceRelay::Forward(const Session& speaker, const VoiceSpeech& speech) {
    if (speaker.seat == NO_SEAT || speech.seat != speaker.seat) return;
    const VoiceMessage message = speech;
    for (Session* listener : channels.at(speaker.channel)) {
        if (listener != &speaker) Send(*listener, message);
    }
}

void VoiceRelay::Join(Session& session, const std::string& channel) {
    session.channel = channel;
    // Every join gets a new seat, even one into the same channel, so that speech sent under the
    // old seat no longer matches in Forward.
    session.seat = ++lastSeat;
    channels[channel].push_back(&session);
    Announce(channel);
}

void VoiceRelay::Leave(Session& session) {
    // Calling this without a seat does nothing, so callers need not check first.
    if (std::exchange(session.seat, NO_SEAT) == NO_SEAT) return;
    const std::string channel = std::exchange(session.channel, {});
    std::erase(channels.at(channel), &session);
    Announce(channel);
    // The entry must outlast Announce, which looks it up with at().
    if (channels.at(channel).empty()) channels.erase(channel);
}

void VoiceRelay::Evict(int userID) {
    for (auto& [number, session] : sessions) {
        // The hub may report that a user left one place while the channel belongs to another, so
        // the right to be there is asked again.
        if (session.userID != userID || session.seat == NO_SEAT || gatekeeper.MayBeIn(userID, session.channel))
            continue;
        Leave(session);
        // Leave tells only those who remain, so the evicted client gets its own empty roster.
        SendRoster(session);
    }
}

// All ending sessions leave before any is erased, because Leave sends rosters through the
// channels' pointers. The predicate runs twice and must not depend on the seat or channel, which
// Leave clears.
void VoiceRelay::EndSessions(const std::function<bool(const Session&)>& isOver) {
    for (auto& [number, session] : sessions) {
        if (isOver(session)) Leave(session);
    }
    std::erase_if(sessions, [&](const auto& entry) { return isOver(entry.second); });
}

void VoiceRelay::CountSeconds() {
    for (auto& [number, session] : sessions) {
        ++session.silentSeconds;
        session.messagesThisSecond = 0;
    }
    EndSessions([](const Session& session) { return session.silentSeconds > MAX_SILENT_SECONDS; });
    secondTimer.expires_after(std::chrono::seconds(1));
    secondTimer.async_wait([this](std::error_code) {
        if (socket.is_open()) CountSeconds();
    });
}

void VoiceRelay::Announce(const std::string& channel) {
    for (Session* session : channels.at(channel)) SendRoster(*session);
}

void VoiceRelay::SendRoster(Session& session) {
    // The wish number tells the client which of its wishes this roster answers. Without a seat the
    // list of participants stays empty.
    VoiceRoster roster{session.wish, session.seat};
    if (session.seat != NO_SEAT) {
        for (const Session* other : channels.at(session.channel)) {
            roster.participants.push_back({other->seat, VoiceAccountName(SEGMENT_ID, other->userID)});
        }
    }
    Send(session, roster);
}

// What cannot be sent at once is lost like any other datagram.
void VoiceRelay::Send(Session& session, const VoiceMessage& message) {
    std::error_code ignored;
    socket.send_to(asio::buffer(session.cipher.Seal(message)), session.address, 0, ignored);
}

}  // namespace server
