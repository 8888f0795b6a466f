#include "server/relay/flat_json.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "wire/json.h"

namespace server {
namespace {

// Within these every number fits a double, as the recipients' reader demands.
constexpr int MAX_DIGITS = 40;
constexpr int MAX_EXPONENT_DIGITS = 2;

// Which bytes stand for themselves inside a string.
constexpr auto PLAIN = [] {
    std::array<bool, 256> plain{};
    for (size_t c = ' '; c < plain.size(); ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool IsPlain(char c) { return PLAIN[static_cast<unsigned char>(c)]; }

// Each step takes what it is named for and says whether that was there. None takes a NUL, so none leaves the text.
template <typename Fields>
class Scanner {
public:
    // Resolved strings are put in `strings`. With a NUL each, they are still shorter than they were in the text.
    Scanner(const char* text, char* strings) : at(text), out(strings) {}

    using Field = Fields::value_type;
    static constexpr size_t MAX_FIELDS = std::tuple_size_v<Fields>;

    // Where to put the fields of an object that a string holds, and whether the last value was one.
    struct Nested {
        Fields& fields;
        size_t& count;
        bool taken = false;
    };
    Nested* nested = nullptr;

    // Skips blanks and gives the position of what follows.
    const char* Mark() {
        while (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t') ++at;
        return at;
    }
    std::string_view Since(const char* mark) const { return {mark, at}; }

    bool Punctuation(char c) {
        if (Take(c)) return true;
        Mark();
        return Take(c);
    }

    template <typename TakeItem>
    bool List(char open, char close, TakeItem item) {
        if (!Punctuation(open)) return false;
        while (*Mark() != close) {
            if (!item()) return false;
            if (!Punctuation(',')) break;
        }
        return Take(close);
    }

    // An escape could disguise one key as another, so there may be none.
    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const char* end = at;
        while (IsPlain(*end)) ++end;
        key = {std::exchange(at, end), end};
        return Take('"');
    }

    bool Value(std::string_view& string) {
        if (nested) nested->taken = false;
        if (*at == '"' && at[1] == '{' && nested && NestedObject(string)) return nested->taken = true;
        if (*at != '[') return Scalar(string);
        std::string_view ignored;
        return List('[', ']', [&] { return Scalar(ignored); });
    }

private:
    bool Take(char c) {
        if (*at != c) return false;
        ++at;
        return true;
    }

    bool Word(std::string_view word) {
        return std::ranges::all_of(word, [this](char c) { return Take(c); });
    }

    bool Scalar(std::string_view& string) {
        switch (*at) {
            case '"': return String(string);
            case 't': return Word("true");
            case 'f': return Word("false");
            default: return Number();
        }
    }

    // Quotes and backslashes are resolved on the way. A string with any other escape is rare, and left to Json.
    bool String(std::string_view& string) {
        const char* in = at + 1;
        char* end = out;
        bool rare = false;
        while (true) {
            for (char c = *in; IsPlain(c); c = *++in) *end++ = c;
            if (*in == '"') break;
            if (*in != '\\' || in[1] == '\0') return false;
            rare |= in[1] != '"' && in[1] != '\\';
            *end++ = in[1];
            in += 2;
        }
        const char* start = std::exchange(at, in + 1);
        if (rare) {
            const Json parsed = Json::Parse(Since(start));
            if (!parsed.IsString()) return false;
            end = std::ranges::copy(parsed.Utf8(), out).out;
        }
        *end = '\0';
        string = {std::exchange(out, end + 1), end};
        return true;
    }

    // An object written in a string, as an envelope carries an event, read in the same pass that resolves it. This
    // takes only objects without blanks, lists or escapes of their own, and leaves the rest to the ordinary steps,
    // which then read the object from the resolved string.
    bool NestedObject(std::string_view& string) {
        const char* in = at + 1;
        char* to = out;
        size_t& count = nested->count;
        count = 0;
        const auto take = [&](char c) {
            if (*in != c) return false;
            *to++ = *in++;
            return true;
        };
        const auto quote = [&] {
            if (in[0] != '\\' || in[1] != '"') return false;
            in += 2;
            *to++ = '"';
            return true;
        };
        const auto plainRun = [&] {
            const char* start = to;
            for (char c = *in; IsPlain(c); c = *++in) *to++ = c;
            return std::string_view(start, to);
        };

        if (!take('{')) return false;
        while (*in != '}') {
            if (count == MAX_FIELDS || !quote()) return false;
            Field& field = nested->fields[count++] = Field();
            field.key = plainRun();
            if (!quote() || !take(':')) return false;
            const char* start = to;
            if (quote()) {
                field.string = plainRun();
                if (!quote()) return false;
            } else {
                Scanner word(in, nullptr);
                std::string_view ignored;
                if (*in == '"' || *in == '[' || !word.Scalar(ignored)) return false;
                // Mostly a few digits, too few to call for a copy.
                while (in != word.at) *to++ = *in++;
            }
            field.raw = {start, to};
            if (!take(',')) break;
        }
        if (!take('}') || *in != '"') return false;
        *to = '\0';
        string = {std::exchange(out, to + 1), to};
        at = in + 1;
        return true;
    }

    bool Digits(int most) {
        const char* end = at;
        while (*end >= '0' && *end <= '9') ++end;
        const auto length = end - std::exchange(at, end);
        return length > 0 && length <= most;
    }

    bool Number() {
        Take('-');
        if (!Take('0') && !Digits(MAX_DIGITS)) return false;
        if (Take('.') && !Digits(MAX_DIGITS)) return false;
        if (!Take('E') && !Take('e')) return true;
        if (!Take('-')) Take('+');
        return Digits(MAX_EXPONENT_DIGITS);
    }

    const char* at;
    char* out;
};

}  // namespace

FlatJson::FlatJson(std::string_view text) { Read(text); }

FlatJson::FlatJson(const FlatJson& envelope, std::string_view key) {
    const Field* field = envelope.FindField(key);
    const bool nested =
        field && envelope.nestedField < envelope.count && field == &envelope.fields[envelope.nestedField];
    if (!nested) {
        Read(field ? field->string : "");
    } else {
        found = envelope.nestedFields.data();
        count = envelope.nestedCount;
    }
}

// Inlining every step lets the scanner's position stay in a register.
[[gnu::flatten]] void FlatJson::Read(std::string_view text) {
    if (text.size() > shortStrings.size()) longStrings.reset(new char[text.size()]);
    Scanner<Fields> scanner(text.data(), longStrings ? longStrings.get() : shortStrings.data());
    decltype(scanner)::Nested nested{nestedFields, nestedCount};
    scanner.nested = &nested;
    const auto takeField = [&] {
        if (count == MAX_FIELDS) return false;
        Field& field = fields[count++] = Field();
        if (!scanner.Key(field.key) || !scanner.Punctuation(':')) return false;
        const char* start = scanner.Mark();
        const bool taken = scanner.Value(field.string);
        field.raw = scanner.Since(start);
        // The first object found is kept.
        if (scanner.nested && nested.taken) {
            nestedField = count - 1;
            scanner.nested = nullptr;
        }
        return taken;
    };
    if (!scanner.List('{', '}', takeField) || scanner.Mark() != text.data() + text.size()) count = 0;
}

const FlatJson::Field* FlatJson::FindField(std::string_view key) const {
    const Field* among = found ? found : fields.data();
    const Field* match = nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Most keys differ from the one sought in length or in the first letter, which spares a call to compare.
        const std::string_view other = among[i].key;
        const bool same = other.size() == key.size() && (key.empty() || (other[0] == key[0] && other == key));
        if (same && std::exchange(match, &among[i])) return nullptr;
    }
    return match;
}

std::optional<int> FlatJson::Int(std::string_view key) const {
    const Field field = Find(key);
    const std::string_view digits = field.string.empty() ? field.raw : field.string;
    int number = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && stop == digits.data() + digits.size() ? std::optional(number) : std::nullopt;
}

}  // namespace server
