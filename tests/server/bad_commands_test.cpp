/*
 * Sends a server broken, oversized and oddly cut commands, and tests the JSON reader on its own.
 * In the relay tests the guest writes raw bytes to its link, while the host shows what was passed
 * on and who is still a member. The reader's tests feed it values at the edge of what it accepts,
 * and compare an event read inside its envelope with the same event read alone. Many inputs vary
 * in length, so that a boundary between blocks falls at different places.
 */
#include "party.h"
#include "server/relay/flat_json.h"
#include "wire/framing.h"

namespace {

class BadCommands : public Party {
protected:
    BadCommands() : Party({.arguments = {"--relay-rate", "0"}}) {}

    // Builds the bytes of a complete command, end mark included, so that tests can split it or
    // join several. The sender is excluded, so the host receives the move, and it must equal
    // MoveBy for the same piece.
    std::string MoveCommand(const std::string& piece) const {
        const JsonObject envelope{{"command", "send_to_game"},
                                  {"recipient_game_id", game},
                                  {"exclude_user_id", guest.id},
                                  {"event", MoveBy(guest, piece)}};
        return envelope.Text() + COMMAND_END;
    }
};

TEST_F(BadCommands, SplitAndGluedCommandsAreUnderstood) {
    // The letter takes two bytes in UTF-8, so the command is also cut in the middle of a
    // character.
    for (const char byte : MoveCommand("é")) {
        guest.link->Write({&byte, 1});
        // A round trip, so that the server reads each byte by itself.
        if (byte != COMMAND_END) {
            // Nothing may be passed on before the end mark. After the mark the move is due, so it
            // is left unread for the check below.
            EXPECT_THAT(host.Drain(), IsEmpty());
        }
    }
    // Two commands in one write have to come out as two messages, in order.
    guest.link->Write(MoveCommand("b") + MoveCommand("c"));
    for (const char* piece : {"é", "b", "c"}) EXPECT_EQ(host.Receive(), MoveBy(guest, piece));
}

TEST_F(BadCommands, NonsenseIsDroppedAndTheLinkGoesOn) {
    // A reader that recursed into each bracket would need 30,000 levels of stack.
    const std::string deep(30'000, '[');
    for (const std::string& command : std::initializer_list<std::string>{
             "", "{", "[]", "\xFF\xFE", deep, R"({"command":"send_to_game","event":)" + deep,
             R"({"command":"send_to_game"})", R"({"command":"send_to_user","recipient_user_id":1e99,"event":7})",
             R"({"command":7})", R"({"command":"exit_group"})", R"({"command":"connect","user_id":1})"}) {
        guest.link->Write(command + COMMAND_END);
    }
    // Here the brackets are balanced, so the event is valid JSON and is dropped for its nesting.
    // Its 60,000 brackets stay below the 65,536 bytes at which a link is ended.
    guest.SendToGame(game, guest.Event("move", {{"x", JsonValue::Raw(deep + std::string(deep.size(), ']'))}}));
    EXPECT_THAT(guest.Drain(), IsEmpty());
    EXPECT_THAT(host.Drain(), IsEmpty());
}

TEST_F(BadCommands, AnEndlessCommandEndsOnlyItsOwnLink) {
    // One byte more than 64 KiB without an end mark: 65,536 + 1.
    guest.link->Write(std::string((64 << 10) + 1, 'x'));
    EXPECT_EQ(guest.Receive(), std::nullopt);
    EXPECT_THAT(Each(host.Await("members")["members"], "username"), ElementsAre("Hana"));
}

TEST_F(BadCommands, AReaderThatNeverReadsIsDroppedWhileTheOthersLoseNothing) {
    RawPlayer sleeper(server);
    Admit(sleeper);
    // Takes the news of the sleeper's arrival off the host's link, so that the next list of
    // members tells of a departure.
    host.Await("members");
    const std::string piece(60'000, 'x');
    int members = 3;
    // Far more than the server's queue and the system's buffers hold together.
    for (int move = 0; move < 2000 && members == 3; ++move) {
        guest.link->Write(MoveCommand(piece));
        // The host reads until the move just sent arrives, so a lost move cannot go unnoticed and
        // its own queue never fills. Anything else that comes is taken for a list of members. If
        // the host's link ended, value() would throw and fail the test.
        while (true) {
            const std::string message = host.Receive().value();
            if (message == MoveBy(guest, piece)) break;
            members = std::ssize(Json::Parse(message.c_str())["members"].Elements());
        }
    }
    EXPECT_EQ(members, 2);
}

TEST(FlatJson, AcceptsOnlyWhatEveryRecipientCanRead) {
    // The command's name stands before the value and is well formed, yet it must not be given when
    // anything after it is bad.
    const auto accepts = [](const std::string& value) {
        return server::FlatJson(R"({"command":"c","v":)" + value + "}").Name() == "c";
    };
    // The value is pasted in as it is, so "1," puts a single comma before the closing brace, which
    // is accepted. Below, "1,," is refused, and so is "1}", which leaves a brace after the end.
    for (const char* value : {"0", "-0.25", "1E-05", "3.4E+38", "true", "1,", " [ \"a\", ] ", "[]", R"("\\")",
                              R"("\n\u00e9\ud83e\udde9")"}) {
        EXPECT_TRUE(accepts(value)) << value;
    }
    for (const char* value :
         {"",      "01",   "1.", "-",  "+1",       "1e999",   "NaN",         "tru",       "1,,",      "[,]",
          "[1 2]", "[[]]", "{}", "1}", "\"\x03\"", R"("\x")", R"("\ud800")", R"("\u12")", R"("open)", R"("\")"}) {
        EXPECT_FALSE(accepts(value)) << value;
    }
    // Runs of bytes are read many at a time, so each limit must hold wherever a run ends.
    const std::string digits = "1234567890123456789012345678901234567890";
    // Forty digits pass and 41 do not, before the point as well as after it. An exponent may have
    // two digits but not three, and a control byte is refused even as the last of a string.
    const std::pair<std::string, std::string> justInAndJustOut[] = {{digits, digits + "1"},
                                                                    {"0." + digits, "0." + digits + "1"},
                                                                    {"-1." + digits + "e-12", "-1." + digits + "e-123"},
                                                                    {'"' + digits + '"', '"' + digits + "\x1f\""}};
    for (const auto& [in, out] : justInAndJustOut) {
        EXPECT_TRUE(accepts(in)) << in;
        EXPECT_FALSE(accepts(out)) << out;
    }
}

TEST(FlatJson, ReadsOnlyWholeNumbersThatFitAnInt) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // Digits in quotes count as a number, leading zeros included, but a plus sign, a fraction or a
    // trailing letter does not.
    const std::pair<const char*, std::optional<int>> cases[] = {{"2147483647", 2147483647},
                                                                {"-2147483648", -2147483647 - 1},
                                                                {R"("0042")", 42},
                                                                {"-0", 0},
                                                                {"2147483648", std::nullopt},
                                                                {"-2147483649", std::nullopt},
                                                                {"99999999999999999999", std::nullopt},
                                                                {R"("-")", std::nullopt},
                                                                {R"("+1")", std::nullopt},
                                                                {R"("")", std::nullopt},
                                                                {"1.5", std::nullopt},
                                                                {R"("12a")", std::nullopt},
                                                                {"true", std::nullopt}};
    for (const auto& [value, number] : cases) {
        const std::string text = R"({"command":"c","v":)" + std::string(value) + "}";
        EXPECT_EQ(server::FlatJson(text).Int("v"), number) << value;
    }
}

// Compares what the envelope's own pass finds in the event with what a reader of the resolved event finds.
void ExpectTheEventReadAsOnItsOwn(const std::string& envelope) {
    const server::FlatJson command(envelope);
    const server::FlatJson nested(command, "event");
    const std::string resolved(command.String("event"));
    const server::FlatJson alone(resolved);
    // Some of these keys are missing from most events, so the two readers must also agree on what
    // is absent.
    for (const char* key : {"command", "a", "b", "c", "w", "x"}) {
        EXPECT_EQ(nested.Raw(key), alone.Raw(key)) << envelope << ' ' << key;
        EXPECT_EQ(nested.String(key), alone.String(key)) << envelope << ' ' << key;
        EXPECT_EQ(nested.Int(key), alone.Int(key)) << envelope << ' ' << key;
    }
}

TEST(FlatJson, ReadsAnEventInItsEnvelopeAsOnItsOwn) {
    // Valid and malformed events are mixed, since the two readers need to agree and not to accept.
    // The two long ones hold 24 and 25 keys with the command last, so a reader that stopped early
    // would miss it.
    std::vector<std::string> events = {
        R"({"command":"move","a":1,"b":"x","c":-0.5E+3,})",
        R"({"command":"move","a":true,"b":false})",
        R"({})",
        R"({"command":"move", "a":1})",
        R"({"command":"move","a":[1,"x"]})",
        R"({"command":"move","a":-0.1234567890123456789012345678901234567890E+12,"b":"0123456789abcdef0123"})",
        R"({"command":"move","a":12345678901234567890123456789012345678901})",
        R"({"command":"m"o\ve","a":"A"})",
        R"({"command":"move","a":1,"a":2})",
        R"({"command":"move","a":01})",
        R"({"command":"move","a":1}x)",
        R"({"command":"move","a":1} )",
        R"({"command":"move","a":1,,})",
        R"({"command":"move",a:1})",
        R"({"command":"move","a":1)",
        R"({"command":"move","a":"open)",
        R"({"a":1,"b":1,"c":1,"d":1,"e":1,"f":1,"g":1,"h":1,"i":1,"j":1,"k":1,"l":1,"m":1,"n":1,"o":1,"p":1,)"
        R"("q":1,"r":1,"s":1,"t":1,"u":1,"v":1,"w":1,"command":"move"})",
        R"({"a":1,"b":1,"c":1,"d":1,"e":1,"f":1,"g":1,"h":1,"i":1,"j":1,"k":1,"l":1,"m":1,"n":1,"o":1,"p":1,)"
        R"("q":1,"r":1,"s":1,"t":1,"u":1,"v":1,"w":1,"x":1,"command":"move"})",
    };
    // The event is read blocks at a time, so every quote, backslash and end must be found wherever a block ends.
    for (size_t length = 0; length < 40; ++length) {
        events.push_back(R"({"command":"move","a":")" + std::string(length, 'x') + R"(","b":1})");
        // One digit more than `length`, so that the number is never empty: from 1 to 40 digits.
        events.push_back(R"({"command":"move","b":)" + std::string(length + 1, '7') + "}");
        // With length 0 the backslash escapes the closing quote and the string never ends. With
        // any other length it stands before a "y", which is no valid escape.
        events.push_back(R"({"command":"move","a":"x\)" + std::string(length, 'y') + R"("})");
    }
    for (const std::string& event : events) {
        // The event comes last, as the second of two with the same key, and between other keys, so
        // that finding it does not depend on its place.
        for (const std::string& envelope : {JsonObject{{"command", "send_to_game"}, {"event", event}}.Text(),
                                            JsonObject{{"event", "{}"}, {"event", event}}.Text(),
                                            JsonObject{{"other", "{}"}, {"event", event}, {"x", 1}}.Text()}) {
            ExpectTheEventReadAsOnItsOwn(envelope);
        }
        EXPECT_EQ(server::FlatJson(JsonObject{{"command", "send_to_game"}, {"event", event}}.Text()).String("event"),
                  event);
    }
    // Envelopes that no writer makes: a raw control byte or a lone backslash in the event, or no end to it.
    for (const char* envelope :
         {"{\"event\":\"{\\\"a\\\":\\\"x\x01\\\"}\"}", R"({"event":"{\"a\":\"x\y\"}"})", R"({"event":"{\"a\":1}\"})",
          R"({"event":"{\"a\":1})", R"({"event":"{\"a\":1}","event":"{}"})", R"({"event":"{\"a\":\"\\\"}"})",
          R"({"event":"{\"a\":1,}"})", R"({"event":"{\"a\"\":1}"})"}) {
        ExpectTheEventReadAsOnItsOwn(envelope);
    }
}

TEST(FlatJson, ResolvesStringsOfAnyLength) {
    for (const size_t repeats : {1, 100, 5000}) {
        std::string escaped, resolved;
        // Six bytes resolve to four, so 5000 repeats shrink from 30,000 bytes to 20,000.
        for (size_t i = 0; i < repeats; ++i) escaped += R"(a\"b\\)", resolved += R"(a"b\)";
        const std::string text = R"({"command":"c","v":")" + escaped + R"(","w":"x"})";
        const server::FlatJson command(text);
        EXPECT_EQ(command.String("v"), resolved) << repeats;
        // Reading the next key shows that the reader goes on at the right place after a long
        // escaped string.
        EXPECT_EQ(command.String("w"), "x") << repeats;
    }
}

}  // namespace
