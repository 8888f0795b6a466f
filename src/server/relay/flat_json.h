// A strict reader for the only shape of JSON that apps send on the game link: one object of strings, numbers, flags
// and lists of those, with an optional trailing comma.
//
// The relay reads two such texts for every move, and passes one of them on as it is. Unlike Json, this reader builds
// no document, and it accepts nothing that a recipient could read differently from the server.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace server {

class FlatJson {
public:
    // The text must outlive this object and be followed by a NUL, as a command and a string that holds an object
    // are. One that is not of the shape above has no fields.
    explicit FlatJson(std::string_view text);
    // Reads the object written in the envelope's string as FlatJson(envelope.String(key)) does, but mostly from what
    // the envelope took in on its own pass. The envelope must outlive this object.
    FlatJson(const FlatJson& envelope, std::string_view key);
    // The fields point into this object.
    FlatJson(const FlatJson&) = delete;
    FlatJson& operator=(const FlatJson&) = delete;

    // The value as it is written. Empty if the key is missing or occurs twice.
    std::string_view Raw(std::string_view key) const { return Find(key).raw; }
    // A whole number, bare or in quotes.
    std::optional<int> Int(std::string_view key) const { return IntOf(FindField(key)); }
    // A string with its escapes resolved; empty for anything else.
    std::string_view String(std::string_view key) const { return Find(key).string; }
    std::string_view Name() const { return String("command"); }

private:
    static constexpr size_t MAX_FIELDS = 24;
    // Room enough for the strings of any move, so that the relay allocates nothing for one.
    static constexpr size_t SHORT_STRINGS = 1024;

    struct Field {
        std::string_view key;
        std::string_view raw;
        std::string_view string = "";
    };

    using Fields = std::array<Field, MAX_FIELDS>;

    void Read(std::string_view text);
    // Inline, so that each key sought is known where it is compared, which then takes no call.
    [[gnu::always_inline]] const Field* FindField(std::string_view key) const {
        const Field* among = found ? found : fields.data();
        const Field* match = nullptr;
        for (size_t i = 0; i < count; ++i) {
            // Most keys differ from the one sought in length or in the first letter.
            const std::string_view other = among[i].key;
            const bool same = other.size() == key.size() && (key.empty() || (other[0] == key[0] && other == key));
            if (same && std::exchange(match, &among[i])) return nullptr;
        }
        return match;
    }
    Field Find(std::string_view key) const {
        const Field* field = FindField(key);
        return field ? *field : Field();
    }
    static std::optional<int> IntOf(const Field* field);

    // Only the first of each are ever set, and only those are read.
    union {
        Fields fields;
    };
    size_t count = 0;
    // Those of the envelope's object, if not these.
    const Field* found = nullptr;
    // An object written in one of the strings, and which field that is (MAX_FIELDS for none).
    union {
        Fields nestedFields;
    };
    size_t nestedCount = 0;
    size_t nestedField = MAX_FIELDS;
    std::array<char, SHORT_STRINGS> shortStrings;
    std::unique_ptr<char[]> longStrings;
};

}  // namespace server
