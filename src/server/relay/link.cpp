#include "server/relay/link.h"

#include <algorithm>
#include <asio/post.hpp>
#include <cstring>

#include "server/relay/acknowledged.h"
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
// A write waits that many turns of the loop, each of which reads what has come on every link, so that what they bring
// for this one goes out with it. With many quiet games each read brings a few moves, and a write to a link, with the
// wake-up of its reader, costs more than the moves it carries. The first turn gathers what the present one sends; a
// finished write's completion already came a turn after it.
constexpr int TURNS_BEFORE_WRITING = 3;
constexpr int TURNS_AFTER_A_WRITE = 1;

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
}

void Link::Start(std::function<void(std::string_view)> commandHandler, std::function<void()> closeHandler) {
    onCommand = std::move(commandHandler);
    onClosed = std::move(closeHandler);
    SetDeadline(limits.timeToConnect);
    Read();
}

void Link::Admit() {
    admitted = true;
    acknowledgedBytes = AcknowledgedBytes(socket.native_handle()).value_or(0);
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
        if (admitted) deadline = Clock::now() + limits.silence;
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

// Posted, so that everything the present turn of the loop sends, and what the next ones send, goes out in one write.
void Link::StartWriting() {
    if (!std::exchange(writing, true)) WriteAfter(TURNS_BEFORE_WRITING);
}

// Each post lines up behind what the loop has found to read meanwhile.
void Link::WriteAfter(int turns) {
    if (turns == 0) return Write();
    asio::post(socket.get_executor(), [self = shared_from_this(), turns] { self->WriteAfter(turns - 1); });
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
    beingWritten.Gather();
    WriteRest();
}

// A write at a time, so that what the kernel takes stops counting against the link's room as soon as it is taken.
void Link::WriteRest() {
    socket.async_write_some(beingWritten.Rest(), [self = shared_from_this()](std::error_code error, size_t size) {
        if (error) return self->Abort();
        self->beingWritten.Took(size);
        if (!self->beingWritten.AllTaken()) return self->WriteRest();
        self->queued.empty() ? self->Write() : self->WriteAfter(TURNS_AFTER_A_WRITE);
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
    taken = 0;
    takenRuns = 0;
}

void Link::Output::swap(Output& other) noexcept {
    std::swap(buffer, other.buffer);
    std::swap(ownBytes, other.ownBytes);
    std::swap(capacity, other.capacity);
    std::swap(runs, other.runs);
    std::swap(gathered, other.gathered);
    std::swap(bytes, other.bytes);
    std::swap(taken, other.taken);
    std::swap(takenRuns, other.takenRuns);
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

void Link::Output::Gather() {
    gathered.clear();
    for (const Run& run : runs) {
        if (run.shared) run.shared->sealed = true;
        const char* start = run.shared ? run.shared->bytes.data() : buffer.get();
        gathered.emplace_back(start + run.offset, run.size);
    }
}

std::span<const asio::const_buffer> Link::Output::Rest() const { return std::span(gathered).subspan(takenRuns); }

void Link::Output::Took(size_t size) {
    taken += size;
    while (size > 0 && size >= gathered[takenRuns].size()) {
        size -= gathered[takenRuns].size();
        runs[takenRuns++].shared.reset();
    }
    if (size > 0) gathered[takenRuns] += size;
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
// move. That its machine acknowledges what it is sent is as good a sign: a machine that vanished acknowledges nothing,
// and one whose app stops reading stops once the room it offers is full.
bool Link::OutputTaken() {
    const std::optional<uint64_t> acknowledged = AcknowledgedBytes(socket.native_handle());
    return acknowledged && *acknowledged > std::exchange(acknowledgedBytes, *acknowledged);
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
        if (Clock::now() < deadline) return WatchDeadline();
        if (admitted && IsOpen() && OutputTaken()) return SetDeadline(limits.silence);
        Abort();
    });
}

// With a reset, not a close: the kernel would go on sending what it still holds, up to megabytes for a reader who
// stopped reading, for as long as that reader's machine answers. Whatever ends here has had its chance.
void Link::Abort() {
    if (std::exchange(state, State::Closed) == State::Closed) return;
    std::error_code ignored;
    socket.set_option(asio::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
    allowanceTimer.cancel();
    deadlineTimer.cancel();
    quietTimer.cancel();
    asio::post(socket.get_executor(), std::move(onClosed));
}

}  // namespace server
