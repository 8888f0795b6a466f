#include <QBuffer>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <regex>

#include "party.h"
#include "server/api/throttle.h"

namespace {

using BadRequests = Party;
using testing::Optional;

// Another client, as the server sees it.
constexpr const char* OTHER_ADDRESS = "127.0.0.2";
constexpr size_t LARGEST_BODY = 24 << 20;

// A sound PNG file of a few kilobytes that would unpack to 400 MB.
std::string PictureBomb() {
    QImage image(10'000, 10'000, QImage::Format_Mono);
    image.fill(0);
    QBuffer file;
    image.save(&file, "png");
    return file.data().toStdString();
}

// An upload's headers and, when a device is given, the start of its body as the app sends it: the device, then the
// picture's first bytes.
std::string UploadBegun(const std::string& clientID = {}) {
    const std::string head =
        "POST /script/upload_custom_puzzle.php HTTP/1.1\r\n"
        "Content-Type: multipart/form-data; boundary=cut\r\n"
        "Content-Length: " +
        std::to_string(LARGEST_BODY) + "\r\n\r\n";
    if (clientID.empty()) return head;
    return head + "--cut\r\nContent-Disposition: form-data; name=\"unique_id\"\r\n\r\n" + clientID +
           "\r\n--cut\r\nContent-Disposition: form-data; name=\"imageUpload\"; filename=\"image.png\"\r\n"
           "Content-Type: image/png\r\n\r\n\x89PNG";
}

// The same, whole: the body ends there, and the head says so.
std::string UploadOf(const std::string& clientID) {
    const std::string begun = UploadBegun(clientID) + "\r\n--cut--\r\n";
    const size_t body = begun.find("\r\n\r\n") + 4;
    return std::regex_replace(begun.substr(0, body), std::regex(std::to_string(LARGEST_BODY)),
                              std::to_string(begun.size() - body)) +
           begun.substr(body);
}

TEST_F(BadRequests, MissingAndAbsurdFieldsAreRefused) {
    const auto upload = [&](const std::string& file) {
        return host.PostMultipart("upload_custom_puzzle", {{"title", "Title"}, {"imageUpload", file}});
    };
    const auto rename = [&](const std::string& name) { return host.Get("change_username", {{"username", name}}); };
    const auto invite = [&](const char* address) {
        return host.Get("invite_by_email", {{"puzzle_instance_id", game}, {"email", address}});
    };
    StoreWatch store(server);
    const std::pair<Json, const char*> replies[] = {
        {host.Get("connect", {{"unique_id", ""}}), "bad_request"},
        {host.Get("no_such_endpoint"), "not_found"},
        {host.Post("start_puzzle"), "bad_request"},
        {host.StartPuzzle({{"width", 1}}), "bad_request"},
        {host.StartPuzzle({{"height", 101}}), "bad_request"},
        {host.StartPuzzle({{"width", "4294967300"}}), "bad_request"},
        {host.StartPuzzle({{"open", "yes"}}), "bad_request"},
        {host.StartPuzzle({{"puzzle_id", "1 OR 1=1"}}), "bad_request"},
        {host.StartPuzzle({{"puzzle_id", 99}}), "puzzle_not_found"},
        {host.Save(99), "instance_not_found"},
        {host.Save(game, {{"num_pieces_placed", 13}}), "bad_request"},
        {host.Save(game, {{"num_moves_made", -1}}), "bad_request"},
        {host.Save(game, {{"time_elapsed", "NaN"}}), "bad_request"},
        {host.Save(game, {{"state", "\xFF"}}), "bad_request"},
        {host.Save(game, {{"num_connections_made_by_member", "a:1:{i:1;i:-5;}"}}), "bad_request"},
        {host.Get("join_by_code", {{"join_code", "' OR ''='"}}), "code_not_found"},
        {host.Get("log_in", {{"username", "Hana' --"}, {"password", ""}}), "username_not_found"},
        {host.Get("add_friend", {{"friend_user_id", 99}}), "user_not_found"},
        {host.Get("change_email"), "bad_request"},
        {host.Get("create_password", {{"password", "short"}, {"email", "a@example.org"}}), "bad_request"},
        {rename("   "), "bad_request"},
        {rename(std::string(21, 'x')), "bad_request"},
        {rename("two\nlines"), "invalid_username"},
        {rename("Ada\u202E"), "invalid_username"},
        {rename("Ad\u200Ba"), "invalid_username"},
        {rename("\uFEFFAda"), "invalid_username"},
        {rename("Ada\uFE00"), "invalid_username"},
        {rename(std::string("nul\0", 4)), "bad_request"},
        {invite("a@example.org\nBcc: b@example.org"), "invalid_email"},
        {invite("a@example.org,b@example.org"), "invalid_email"},
        {upload(""), "invalid_image"},
        {upload("<svg xmlns='http://www.w3.org/2000/svg' width='500' height='500'/>"), "invalid_image"},
        {upload(TestPicture({500, 500}).toStdString().substr(0, 200)), "invalid_image"},
        {upload(PictureBomb()), "invalid_image"},
    };
    for (int row = 1; const auto& [reply, refusal] : replies) {
        EXPECT_EQ(Verdict(reply), refusal) << "row " << row;
        ++row;
    }
    EXPECT_FALSE(store.Changed());
    EXPECT_THAT(server.Mails(), IsEmpty());
}

TEST_F(BadRequests, QuotesAndSqlInANameAreOnlyText) {
    for (const char* name : {"');DROP TABLE users;", R"(",\"id\":1})", "%s ../Ünï 🧩"}) {
        EXPECT_EQ(Verdict(guest.Get("change_username", {{"username", name}})), "ok");
        EXPECT_THAT(Each(host.Bootstrap()["username_map"], "username"), ElementsAre("Hana", name));
    }
}

// Hana is taken; each of these would show as a name of its own, or as hers.
TEST_F(BadRequests, ANameShowsWhatItIs) {
    const std::pair<const char*, const char*> names[] = {
        {"Hana\u2065", "invalid_username"},
        {"Hana\uFFF0", "invalid_username"},
        {"Hana\U000E0080", "invalid_username"},
        {"Hana\uE000", "invalid_username"},
        {"Ha\u200Dna", "invalid_username"},
        {"\u0645\u06CC\u200C\u0631\u0648\u0645", "ok"},
        {"\u0915\u094D\u200D\u0937", "ok"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "ok"},
        {"1\uFE0F\u20E3", "ok"},
        {"Gil \U0001F9E9\U0001F9E9", "ok"},
    };
    for (const auto& [name, verdict] : names) {
        EXPECT_EQ(Verdict(guest.Get("change_username", {{"username", name}})), verdict) << name;
    }
    EXPECT_THAT(Each(host.Bootstrap()["username_map"], "username"), ElementsAre("Hana", "Gil \U0001F9E9\U0001F9E9"));
    // A joiner between two emoji that make no sequence, or a selector after an emoji that is one anyway, changes
    // nothing that shows.
    for (const char* name : {"Gil \U0001F9E9\u200D\U0001F9E9", "Gil \U0001F9E9\uFE0F\U0001F9E9\uFE0F"}) {
        EXPECT_EQ(Verdict(host.Get("change_username", {{"username", name}})), "username_taken") << name;
    }
}

TEST_F(BadRequests, NoPathLeadsBeyondThePictures) {
    EXPECT_EQ(Fetch(server, "/images/1.jpg").status, 200);
    for (const char* path : {"/interlock.db", "/images/../interlock.db", "/images/%2e%2e%2finterlock.db", "/images/",
                             "/images/../thumbnails/1.jpg", "/lobby/../../../../etc/passwd", "//etc/passwd"}) {
        EXPECT_EQ(Fetch(server, path).status, 404) << path;
    }
}

// The status of a request sent on a connection of its own.
int StatusOf(const ServerProcess& server, const std::string& path, const char* from = nullptr) {
    RawSocket socket(server.HttpPort(), from);
    socket.Write("GET " + path + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    const std::string line = socket.ReadUntil("\r\n").value_or("");
    return line.size() >= 12 ? std::stoi(line.substr(9, 3)) : 0;
}

TEST_F(BadRequests, AnAddressThatAsksForMissingPicturesGetsNoneForAWhile) {
    std::map<int, int> answered;
    for (int id = 0; id < 1000; ++id)
        ++answered[StatusOf(server, "/thumbnails/" + std::to_string(id + 5000) + ".jpg", OTHER_ADDRESS)];
    EXPECT_THAT(answered, ElementsAre(std::pair(404, server::MISSING_PICTURES.events),
                                      std::pair(429, 1000 - server::MISSING_PICTURES.events)));
    // Else the refusal would tell which exist.
    EXPECT_EQ(StatusOf(server, "/images/1.jpg", OTHER_ADDRESS), 429);
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: missing picture) 127.0.0.2"));
    EXPECT_EQ(StatusOf(server, "/images/1.jpg"), 200);
    EXPECT_EQ(StatusOf(server, "/images/2000.jpg"), 404);
}

TEST_F(BadRequests, APictureThatCannotBeReadIsBusyNotMissing) {
    // A directory exists and cannot be read as a file, as a file cannot without a descriptor to spare.
    QDir(server.DataDirectory()).mkpath("images/abc.jpg");
    RawSocket socket(server.HttpPort());
    socket.Write("GET /images/abc.jpg HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(socket.ReadUntil("\r\n"), "HTTP/1.1 503 Service Unavailable");
    EXPECT_THAT(socket.ReadUntil("\r\n\r\n"), Optional(HasSubstr("Retry-After: 5")));
}

TEST_F(BadRequests, BodiesWithoutABoundAreRefusedUnread) {
    const std::string save = "POST /script/save_state.php HTTP/1.1\r\n";
    const std::pair<std::string, const char*> requests[] = {
        {save + "Content-Length: 2097153\r\n\r\n", "413"},
        {"POST /script/upload_custom_puzzle.php HTTP/1.1\r\nContent-Length: 25165825\r\n\r\n", "413"},
        {save + "Content-Length: -1\r\n\r\n", "400"},
        {save + "Content-Length: +3\r\n\r\nabc", "400"},
        {save + "Content-Length: 3 3\r\n\r\nabc", "400"},
        {save + "Content-Length: 3\r\nContent-Length: 10\r\n\r\nabc", "400"},
        {save + "Transfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n", "411"},
        {save + "\r\n", "411"},
        {save + "Content-Encoding: gzip\r\nContent-Length: 1\r\n\r\n", "415"},
        {save + "Content-Type: multipart/form-data\r\nContent-Length: 1\r\n\r\n", "400"},
        {"PUT /images/1.jpg HTTP/1.1\r\n\r\n", "405"},
        {"POST /ranks.json HTTP/1.1\r\nContent-Length: 2097152\r\n\r\n", "404"},
        {"GET /script/connect.php HTTP/1.1\r\n\r\n", "400"},
        {"nonsense\r\n\r\n", "400"},
    };
    for (const auto& [request, status] : requests) {
        RawSocket socket(server.HttpPort());
        socket.Write(request);
        EXPECT_THAT(socket.ReadUntil("\r\n").value_or(""), HasSubstr(status)) << request;
    }
    EXPECT_EQ(Verdict(host.Save(game)), "ok");
}

// Where the library ends a request elsewhere than its head says, what follows is not taken for the next request.
TEST_F(BadRequests, AConnectionEndsWhereARequestCannotBeRead) {
    const std::string requests[] = {
        "nonsense\r\nGET /ranks.json HTTP/1.1\r\n\r\n",
        "GET /ranks.json HTTP/1.1\nHost: bare\n\nGET /ranks.json HTTP/1.1\r\n\r\n",
        "POST /script/save_state.php HTTP/1.1\r\nContent-Length : 28\r\n\r\nGET /ranks.json HTTP/1.1\r\n\r\n",
    };
    for (const std::string& request : requests) {
        RawSocket socket(server.HttpPort());
        socket.Write(request);
        EXPECT_THAT(socket.ReadUntil("\r\n"), Optional(HasSubstr(" 4"))) << request;
        EXPECT_EQ(socket.ReadUntil("HTTP/1.1"), std::nullopt) << request;
    }
    // A line break too many between two requests is no request of its own.
    RawSocket socket(server.HttpPort());
    socket.Write("GET /ranks.json HTTP/1.1\r\n\r\n\r\nGET /ranks.json HTTP/1.1\r\n\r\n");
    EXPECT_EQ(socket.ReadUntil("\r\n"), "HTTP/1.1 200 OK");
    EXPECT_THAT(socket.ReadUntil("HTTP/1.1"), Optional(HasSubstr("}")));
    EXPECT_EQ(socket.ReadUntil("\r\n"), " 200 OK");
}

TEST_F(BadRequests, AClientThatWaitsToSendItsBodyIsToldToGoOnOnceAndOnlyIfItIsRead) {
    const auto save = [&](size_t bytes) {
        auto socket = std::make_unique<RawSocket>(server.HttpPort());
        socket->Write("POST /script/save_state.php HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                      std::to_string(bytes) + "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n");
        return socket;
    };
    const std::string body = "unique_id=" + std::string(2000, '1');
    const auto taken = save(body.size());
    EXPECT_EQ(taken->ReadUntil("\r\n\r\n"), "HTTP/1.1 100 Continue");
    taken->Write(body);
    EXPECT_EQ(taken->ReadUntil("\r\n"), "HTTP/1.1 200 OK");
    EXPECT_EQ(save(3 << 20)->ReadUntil("\r\n"), "HTTP/1.1 413 Payload Too Large");
}

TEST_F(BadRequests, AHeadBeyondItsBoundsIsAnsweredAndClosed) {
    const std::string get = "GET /ranks.json HTTP/1.1\r\n";
    const auto fields = [](int count, size_t length) {
        std::string head;
        for (int field = 0; field < count; ++field) {
            head += "X-" + std::to_string(field) + ": " + std::string(length, 'v') + "\r\n";
        }
        return head;
    };
    constexpr const char* TOO_LARGE = "HTTP/1.1 431 Request Header Fields Too Large";
    const std::pair<std::string, const char*> heads[] = {
        {get + fields(100, 10), "HTTP/1.1 200 OK"},
        {get + fields(101, 10), TOO_LARGE},
        {get + fields(1, 8 << 10), TOO_LARGE},
        {get + fields(20, 2000), TOO_LARGE},
        {"GET /" + std::string(8 << 10, 'a') + " HTTP/1.1\r\n", "HTTP/1.1 414 URI Too Long"},
    };
    for (const auto& [head, status] : heads) {
        RawSocket socket(server.HttpPort());
        socket.Write(head + "\r\n");
        EXPECT_EQ(socket.ReadUntil("\r\n"), status) << head.size();
        if (status != std::string("HTTP/1.1 200 OK")) EXPECT_EQ(socket.ReadUntil("never"), std::nullopt);
    }

    // A flood of tiny lines is cut at the bound, long before it could cost the server much.
    RawSocket flood(server.HttpPort(), OTHER_ADDRESS);
    std::string lines;
    while (lines.size() < 1 << 20) lines += ":b\r\n";
    size_t sent = 0;
    for (bool open = flood.Write(get); open && sent < 64 << 20; sent += lines.size()) open = flood.Write(lines);
    EXPECT_LT(sent, 16 << 20);
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (head too large) 127.0.0.2"));
    EXPECT_EQ(Verdict(host.Save(game)), "ok");
}

TEST_F(BadRequests, BodiesThatNeverComeHoldNoRoom) {
    // As many as would take all the room for forms, were it charged by what they announce.
    std::list<RawSocket> stalled;
    for (int connection = 0; connection < 32; ++connection) {
        const std::string from = "127.0.0." + std::to_string(2 + connection % 8);
        stalled.emplace_back(server.HttpPort(), from.c_str())
            .Write(
                "POST /script/save_state.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=cut\r\n"
                "Content-Length: " +
                std::to_string(2 << 20) + "\r\n\r\n");
    }
    guest.Bootstrap();
    EXPECT_EQ(Verdict(host.Save(game)), "ok");
    EXPECT_EQ(Verdict(guest.Save(game)), "ok");
}

TEST_F(BadRequests, BodiesThatFillTheRoomGiveWayToAnAddressThatHoldsLittle) {
    // Eight addresses, each with its share of bodies sent but for their last byte, fill all the room for forms.
    constexpr size_t FORM = 2 << 20;
    const std::string begun =
        "POST /script/save_state.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=cut\r\n"
        "Content-Length: " +
        std::to_string(FORM) + "\r\n\r\n" + std::string(FORM - 1, 'f');
    std::list<RawSocket> stalled;
    for (int connection = 0; connection < 32; ++connection) {
        const std::string from = "127.0.0." + std::to_string(2 + connection % 8);
        stalled.emplace_back(server.HttpPort(), from.c_str()).Write(begun);
    }
    const auto withInput = [&] {
        return std::ranges::count_if(stalled, [](const RawSocket& socket) { return socket.HasInput(); });
    };
    // Until the server has read them all, a save finds room beside them; once they fill it, one of them gives way.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (withInput() == 0) {
        ASSERT_EQ(Verdict(host.Save(game)), "ok");
        ASSERT_LT(std::chrono::steady_clock::now(), patience) << "no body gave way";
        stalled.front().HasInput(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(withInput(), 1);
    RawSocket& refused = *std::ranges::find_if(stalled, [](const RawSocket& socket) { return socket.HasInput(); });
    EXPECT_EQ(refused.ReadUntil("\r\n"), "HTTP/1.1 503 Service Unavailable");
    EXPECT_THAT(refused.ReadUntil("\r\n\r\n"), Optional(HasSubstr("Retry-After: 5")));
    EXPECT_EQ(refused.ReadUntil("}"), R"({"success":"false","message":"service_busy")");
    EXPECT_EQ(refused.ReadUntil("never"), std::nullopt);
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (body evicted for a fair share) 127.0.0."));
    EXPECT_EQ(Verdict(guest.Save(game)), "ok");
}

TEST_F(BadRequests, IdleConnectionsDoNotKeepOthersWaiting) {
    std::list<RawSocket> idle;
    while (idle.size() < 50) idle.emplace_back(server.HttpPort()).Write("GET /ranks.json HTTP/1.1\r\n");
    EXPECT_EQ(Verdict(host.Save(game)), "ok");
    // Had the save waited for a thread, the oldest of them would have been given up first.
    idle.front().Write("\r\n");
    EXPECT_EQ(idle.front().ReadUntil("\r\n"), "HTTP/1.1 200 OK");
}

TEST_F(BadRequests, SlowClientsOfOneAddressLeaveRoomForOthers) {
    constexpr size_t SLOW = 300;
    std::list<RawSocket> slow;
    while (slow.size() < SLOW)
        slow.emplace_back(server.HttpPort(), OTHER_ADDRESS).Write("GET /ranks.json HTTP/1.1\r\n");
    // Those beyond the address's share are closed at once, unread.
    EXPECT_EQ(slow.back().ReadUntil("\r\n"), std::nullopt);

    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (full share of connections) 127.0.0.2"));

    const auto begun = std::chrono::steady_clock::now();
    const RawPlayer newcomer(server);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1));
    slow.front().Write("\r\n");
    EXPECT_EQ(slow.front().ReadUntil("\r\n"), "HTTP/1.1 200 OK");
}

TEST_F(BadRequests, SlowClientsOfManyAddressesLeaveRoomForOthers) {
    // More than there are threads to answer requests, each within its address's share.
    constexpr int ADDRESSES = 20;
    constexpr int EACH = 10;
    std::list<RawSocket> slow;
    for (int address = 0; address < ADDRESSES; ++address) {
        const std::string from = "127.0.0." + std::to_string(10 + address);
        for (int connection = 0; connection < EACH; ++connection) {
            slow.emplace_back(server.HttpPort(), from.c_str()).Write("GET /ranks.json HTTP/1.1\r\nX-Slow: 1\r\n");
        }
    }
    const auto begun = std::chrono::steady_clock::now();
    const RawPlayer newcomer(server);
    EXPECT_EQ(Verdict(host.Save(game)), "ok");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    for (RawSocket* finished : {&slow.front(), &slow.back()}) {
        finished->Write("\r\n");
        EXPECT_EQ(finished->ReadUntil("\r\n"), "HTTP/1.1 200 OK");
    }
}

TEST_F(BadRequests, BodiesAreReadOnlyWithinABudgetAndForAKnownDevice) {
    // Bodies are charged as they arrive. Each write returns once the server has taken all but what the system
    // buffers hold, a few megabytes, so by then these two hold most of the address's room.
    const std::string mostOfAPicture(LARGEST_BODY - (4 << 10), 'p');
    std::list<RawSocket> uploads;
    for (int upload = 0; upload < 2; ++upload) {
        uploads.emplace_back(server.HttpPort(), OTHER_ADDRESS).Write(UploadBegun(host.clientID) + mostOfAPicture);
    }
    RawSocket third(server.HttpPort(), OTHER_ADDRESS);
    third.Write(UploadBegun());
    EXPECT_EQ(third.ReadUntil("\r\n"), "HTTP/1.1 503 Service Unavailable");
    EXPECT_THAT(third.ReadUntil("\r\n\r\n"), Optional(HasSubstr("Retry-After: 5")));
    EXPECT_EQ(third.ReadUntil("}"), R"({"success":"false","message":"service_busy")");
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (full body budget) 127.0.0.2"));
    // A form has room of its own, so pictures held up slowly keep nobody from saving or logging in.
    const std::string form = "unique_id=" + host.clientID;
    RawSocket save(server.HttpPort(), OTHER_ADDRESS);
    save.Write(
        "POST /script/tutorial_completed.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(form.size()) + "\r\n\r\n" + form);
    EXPECT_EQ(save.ReadUntil("\r\n"), "HTTP/1.1 200 OK");
    // Another address has room of its own.
    EXPECT_EQ(Verdict(host.Save(game)), "ok");

    RawSocket stranger(server.HttpPort());
    stranger.Write(UploadOf("a device never seen"));
    EXPECT_EQ(stranger.ReadUntil("\r\n"), "HTTP/1.1 200 OK");
    stranger.ReadUntil("\r\n\r\n");
    EXPECT_EQ(stranger.ReadUntil("}"), R"({"success":"false","message":"user_not_found")");
}

}  // namespace
