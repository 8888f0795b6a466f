#include "server/relay/link.h"

#include <netinet/tcp.h>

#include <algorithm>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <cstring>

#include "wire/framing.h"

namespace server {
namespace {

// How long an app has to read its last messages and hang up.
constexpr std::chrono::seconds CLOSING_TIME(2);
// Room for reads. The room left is read into unless it is less than the least, so that a part of a command left over
// does not call for a new buffer each time. Larger reads were tried: they empty the socket, and then as many reads
// find nothing as they save.
constexpr size_t READ_BYTES = 16 << 10;
constexpr size_t LEAST_READ_BYTES = 4 << 10;
// A burst leaves its room behind in both buffers of every link it reached; with a thousand links, that was the most
// of the server's memory after a flood. So a link that is idle a while after it wrote lets go of it. Not at once:
// during a flood each link is idle between two writes, and growing the buffers again each time costs throughput.
constexpr size_t KEPT_OUTPUT_BYTES = 16 << 10;
constexpr std::chrono::seconds TIME_BEFORE_SHRINKING(1);
// A machine that vanished takes nothing and says nothing, and the kernel finds it: while nothing is sent, by probes
// after a minute of quiet, six of them ten seconds apart; while what was sent goes unacknowledged, after two minutes.
constexpr int KEEP_ALIVE_IDLE_SECONDS = 60;
constexpr int KEEP_ALIVE_INTERVAL_SECONDS = 10;
constexpr int KEEP_ALIVE_PROBES = 6;
constexpr unsigned UNACKNOWLEDGED_MILLISECONDS = 120'000;

void WatchForVanishing(asio::ip::tcp::socket& socket) {
    const int descriptor = socket.native_handle();
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &KEEP_ALIVE_IDLE_SECONDS, sizeof KEEP_ALIVE_IDLE_SECONDS);
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &KEEP_ALIVE_INTERVAL_SECONDS,
               sizeof KEEP_ALIVE_INTERVAL_SECONDS);
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &KEEP_ALIVE_PROBES, sizeof KEEP_ALIVE_PROBES);
    setsockopt(descriptor, IPPROTO_TCP, TCP_USER_TIMEOUT, &UNACKNOWLEDGED_MILLISECONDS,
               sizeof UNACKNOWLEDGED_MILLISECONDS);
}

}  // namespace

Link::Link(asio::ip::tcp::socket connection, const LinkLimits& limits)
    : socket(std::move(connection)),
      limits(limits),
      quietTimer(socket.get_executor()),
      allowance(limits.commandBurst),
      allowanceTimer(socket.get_executor()),
      deadlineTimer(socket.get_executor()) {
    std::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    WatchForVanishing(socket);
}

void Link::Start(std::function<void(std::string_view)> commandHandler, std::function<void()> closeHandler) {
    onCommand = std::move(commandHandler);
    onClosed = std::move(closeHandler);
    SetDeadline(limits.timeToConnect);
    Read();
}

void Link::Admit() {
    admitted = true;
    SetDeadline(limits.silence);
}

void Link::Resume() {
    held = false;
    HandleInput();
}

void Link::Read() {
    if (reading || state == State::Closed) return;
    reading = true;
    if (inputCapacity - inputBytes < LEAST_READ_BYTES) {
        auto larger = std::make_unique_for_overwrite<char[]>(inputBytes + READ_BYTES);
        std::copy_n(input.get(), inputBytes, larger.get());
        input = std::move(larger);
        inputCapacity = inputBytes + READ_BYTES;
    }
    const asio::mutable_buffer room(input.get() + inputBytes, inputCapacity - inputBytes);
    socket.async_read_some(room, [this, self = shared_from_this()](std::error_code error, size_t size) {
        reading = false;
        if (error) return Abort();
        if (!IsOpen()) return Read();
        StillThere();
        inputBytes += size;
        HandleInput();
    });
}

void Link::HandleInput() {
    while (IsOpen() && !held) {
        const std::string_view rest(input.get() + handledBytes, inputBytes - handledBytes);
        const size_t end = rest.find(COMMAND_END);
        std::string_view command = rest.substr(0, end);
        if (command.size() > limits.commandBytes) return Abort();
        if (end == rest.npos) {
            std::memmove(input.get(), rest.data(), rest.size());
            inputBytes = rest.size();
            handledBytes = 0;
            return Read();
        }
        if (!SpendAllowance()) return;
        handledBytes += end + 1;
        if (command.starts_with(BYTE_ORDER_MARK)) command.remove_prefix(BYTE_ORDER_MARK.size());
        onCommand(command);
    }
}

// A token bucket. When it is empty the link stops reading, so a hasty sender is slowed down and loses nothing.
bool Link::SpendAllowance() {
    if (limits.commandsPerSecond == 0) return true;
    using Seconds = std::chrono::duration<double>;
    const auto now = Clock::now();
    const double earned = Seconds(now - std::exchange(allowanceTime, now)).count() * limits.commandsPerSecond;
    allowance = std::min<double>(allowance + earned, limits.commandBurst);
    if (allowance >= 1) {
        --allowance;
        return true;
    }
    allowanceTimer.expires_after(std::chrono::ceil<Clock::duration>(Seconds(1.0 / limits.commandsPerSecond)));
    allowanceTimer.async_wait([self = shared_from_this()](std::error_code) { self->HandleInput(); });
    return false;
}

void Link::Send(std::string_view message) {
    if (!HasRoomFor(message.size())) return;
    queued.Append(message, MESSAGE_TRAILER);
    StartWriting();
}

void Link::Send(const std::shared_ptr<SharedMessages>& messages, size_t offset, size_t size) {
    if (!HasRoomFor(size)) return;
    queued.Append(messages, offset, size);
    StartWriting();
}

bool Link::HasRoomFor(size_t size) {
    if (!IsOpen()) return false;
    if (beingWritten.Charge() + queued.Charge() + size + Output::RUN_CHARGE <= limits.queuedBytes) return true;
    Abort();
    return false;
}

// Posted, so that everything the present turn of the loop sends goes out in one write.
void Link::StartWriting() {
    if (!std::exchange(writing, true))
        asio::post(socket.get_executor(), [self = shared_from_this()] { self->Write(); });
}

void Link::Write() {
    beingWritten.clear();
    writing = !queued.empty();
    if (!writing) {
        ShrinkWhenQuiet();
        std::error_code ignored;
        if (state == State::Closing) socket.shutdown(asio::socket_base::shutdown_send, ignored);
        return;
    }
    beingWritten.swap(queued);
    asio::async_write(socket, beingWritten.Buffers(), [self = shared_from_this()](std::error_code error, size_t) {
        if (error) return self->Abort();
        self->StillThere();
        self->Write();
    });
}

// At most one wait at a time, so a busy link sets the timer once a second and not at each write.
void Link::ShrinkWhenQuiet() {
    if (quietTimerSet || std::max(queued.Capacity(), beingWritten.Capacity()) <= KEPT_OUTPUT_BYTES) return;
    quietTimerSet = true;
    quietTimer.expires_after(TIME_BEFORE_SHRINKING);
    quietTimer.async_wait([this, self = shared_from_this()](std::error_code cancelled) {
        quietTimerSet = false;
        if (cancelled || writing) return;
        queued.Shrink();
        beingWritten.Shrink();
    });
}

void Link::Output::clear() {
    runs.clear();
    ownBytes = 0;
    bytes = 0;
}

void Link::Output::swap(Output& other) noexcept {
    std::swap(buffer, other.buffer);
    std::swap(ownBytes, other.ownBytes);
    std::swap(capacity, other.capacity);
    std::swap(runs, other.runs);
    std::swap(gathered, other.gathered);
    std::swap(bytes, other.bytes);
}

size_t Link::Output::Capacity() const {
    return capacity + runs.capacity() * sizeof(Run) + gathered.capacity() * sizeof(asio::const_buffer);
}

void Link::Output::Shrink() {
    if (bytes > 0 || Capacity() <= KEPT_OUTPUT_BYTES) return;
    buffer.reset();
    capacity = 0;
    runs = {};
    gathered = {};
}

void Link::Output::Append(std::string_view message, std::string_view trailer) {
    const size_t start = ownBytes;
    const size_t needed = ownBytes + message.size() + trailer.size();
    if (needed > capacity) {
        const size_t larger = std::max(needed, 2 * capacity);
        auto grown = std::make_unique_for_overwrite<char[]>(larger);
        std::copy_n(buffer.get(), ownBytes, grown.get());
        buffer = std::move(grown);
        capacity = larger;
    }
    std::copy_n(trailer.data(), trailer.size(), std::copy_n(message.data(), message.size(), buffer.get() + ownBytes));
    ownBytes = needed;
    bytes += needed - start;
    if (!runs.empty() && !runs.back().shared && runs.back().offset + runs.back().size == start) {
        runs.back().size += needed - start;
    } else {
        runs.push_back({nullptr, start, needed - start});
    }
}

void Link::Output::Append(const std::shared_ptr<SharedMessages>& messages, size_t offset, size_t size) {
    bytes += size;
    if (!runs.empty() && runs.back().shared == messages && runs.back().offset + runs.back().size == offset) {
        runs.back().size += size;
    } else {
        runs.push_back({messages, offset, size});
    }
}

const std::vector<asio::const_buffer>& Link::Output::Buffers() {
    gathered.clear();
    for (const Run& run : runs) {
        if (run.shared) run.shared->sealed = true;
        const char* start = run.shared ? run.shared->bytes.data() : buffer.get();
        gathered.emplace_back(start + run.offset, run.size);
    }
    return gathered;
}

// Reading goes on until the app hangs up: closing with unread input would reset the connection, and the app could
// lose the last messages.
void Link::Close() {
    if (!IsOpen()) return;
    state = State::Closing;
    SetDeadline(CLOSING_TIME);
    if (!writing) Write();
    Read();
}

// The app asks for a sign of life only when it has heard nothing, so one who only watches says nothing while others
// move. What it takes is as good a sign as what it says: a reader who stops taking it lets the write stall, and the
// deadline passes.
void Link::StillThere() {
    if (admitted && IsOpen()) deadline = Clock::now() + limits.silence;
}

void Link::SetDeadline(Clock::duration fromNow) {
    deadline = Clock::now() + fromNow;
    WatchDeadline();
}

// A read only moves the deadline; the timer catches up with it when it fires.
void Link::WatchDeadline() {
    deadlineTimer.expires_at(deadline);
    deadlineTimer.async_wait([this, self = shared_from_this()](std::error_code cancelled) {
        if (cancelled || state == State::Closed) return;
        Clock::now() < deadline ? WatchDeadline() : Abort();
    });
}

void Link::Abort() {
    if (std::exchange(state, State::Closed) == State::Closed) return;
    std::error_code ignored;
    socket.close(ignored);
    allowanceTimer.cancel();
    deadlineTimer.cancel();
    quietTimer.cancel();
    asio::post(socket.get_executor(), std::move(onClosed));
}

}  // namespace server
