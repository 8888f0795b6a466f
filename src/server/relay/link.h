// One app's connection: framing, and the bounds that keep it from harming the others. It knows no command.
#pragma once

#include <asio/buffer.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Messages that several links send alike, each with its trailer, held once for all of them. Once a link has begun to
// write them, nothing is added: the write holds where they lie.
struct SharedMessages {
    std::string bytes;
    bool sealed = false;
};

struct LinkLimits {
    size_t commandBytes = 64 << 10;
    size_t queuedBytes = 4 << 20;
    int commandsPerSecond = 0;  // 0 for no limit
    int commandBurst = 1000;
    std::chrono::milliseconds timeToConnect = std::chrono::seconds(10);
    std::chrono::milliseconds silence = std::chrono::seconds(120);
};

class Link : public std::enable_shared_from_this<Link> {
public:
    Link(asio::ip::tcp::socket socket, const LinkLimits& limits);

    // Each command is still followed by its NUL. onClosed comes once, and never from inside a call to this link.
    void Start(std::function<void(std::string_view)> onCommand, std::function<void()> onClosed);
    // The app has said who it is: from now on only silence ends the link, while its app says nothing and its machine
    // acknowledges nothing that it is sent.
    void Admit();
    void Send(std::string_view message);
    // The messages at [offset, offset + size) of what several links share, trailers included.
    void Send(const std::shared_ptr<SharedMessages>& messages, size_t offset, size_t size);
    // No command is handed over between these two, which keeps the sender's order while one of them has to wait.
    void Hold() { held = true; }
    void Resume();
    // Delivers what was sent, then closes.
    void Close();
    bool IsOpen() const { return state == State::Open; }

private:
    using Clock = std::chrono::steady_clock;
    enum class State { Open, Closing, Closed };

    void Read();
    void HandleInput();
    bool SpendAllowance();
    bool HasRoomFor(size_t size);
    void StartWriting();
    void WriteAfter(int turns);
    void Write();
    void WriteRest();
    void ShrinkWhenQuiet();
    bool OutputTaken();
    void SetDeadline(Clock::duration fromNow);
    void WatchDeadline();
    void Abort();

    asio::ip::tcp::socket socket;
    const LinkLimits limits;
    std::function<void(std::string_view)> onCommand;
    std::function<void()> onClosed;
    State state = State::Open;
    bool admitted = false;

    // Read straight into, and handed over from, without a copy. The bytes past inputBytes are not set.
    std::unique_ptr<char[]> input;
    size_t inputCapacity = 0;
    size_t inputBytes = 0;
    size_t handledBytes = 0;
    bool reading = false;
    bool held = false;

    // Bytes to send, in order: runs of the link's own, which a message is copied into with one check for room, and
    // runs of messages shared with other links, which a relayed event is for all of its recipients.
    class Output {
    public:
        static constexpr size_t RUN_CHARGE = 256;

        bool empty() const { return bytes == 0; }
        // What the bytes still waiting here hold, with what each run takes to keep, so that a reader sent runs of a
        // few bytes is charged for what they cost. What the kernel has taken is not held.
        size_t Charge() const { return bytes - taken + (runs.size() - takenRuns) * RUN_CHARGE; }
        size_t Capacity() const;
        void clear();
        // Lets go of room beyond a little while nothing waits in it.
        void Shrink();
        void swap(Output& other) noexcept;
        void Append(std::string_view message, std::string_view trailer);
        void Append(const std::shared_ptr<SharedMessages>& messages, size_t offset, size_t size);
        // Notes where the bytes lie, for gathered writes; what is shared takes nothing more from then on.
        void Gather();
        // Where the bytes lie that no write has taken yet.
        std::span<const asio::const_buffer> Rest() const;
        // A write took that many of them. Shared messages that it took whole are let go at once.
        void Took(size_t size);
        bool AllTaken() const { return taken == bytes; }

    private:
        // A run of the shared messages, or without them of the link's own bytes.
        struct Run {
            std::shared_ptr<SharedMessages> shared;
            size_t offset;
            size_t size;
        };

        std::unique_ptr<char[]> buffer;
        size_t ownBytes = 0;
        size_t capacity = 0;
        std::vector<Run> runs;
        // One for each run; those before takenRuns are written, and the next one is cut to what is not.
        std::vector<asio::const_buffer> gathered;
        size_t bytes = 0;
        size_t taken = 0;
        size_t takenRuns = 0;
    };
    Output queued;
    Output beingWritten;
    bool writing = false;
    asio::steady_timer quietTimer;
    bool quietTimerSet = false;

    double allowance;
    Clock::time_point allowanceTime = Clock::now();
    asio::steady_timer allowanceTimer;
    Clock::time_point deadline;
    asio::steady_timer deadlineTimer;
    uint64_t acknowledgedBytes = 0;
};

}  // namespace server
