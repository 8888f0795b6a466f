#include "server/relay/flat_json.h"

#include <charconv>

#include "wire/json.h"

namespace server {
namespace {

// Within these every number fits a double, as the recipients' reader demands.
constexpr int MAX_DIGITS = 40;
constexpr int MAX_EXPONENT_DIGITS = 2;

std::string_view Unquote(std::string_view value) {
    return value.starts_with('"') ? value.substr(1, value.size() - 2) : value;
}

// Each step takes what it is named for and says whether that was there.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    // Skips blanks and gives the position of what follows.
    const char* Mark() {
        while (Peek() == ' ' || Peek() == '\n' || Peek() == '\r' || Peek() == '\t') ++at;
        return at;
    }
    std::string_view Since(const char* mark) const { return {mark, at}; }
    bool AtEnd() { return Mark() == end; }

    bool Punctuation(char c) {
        Mark();
        return Take(c);
    }

    template <typename TakeItem>
    bool List(char open, char close, TakeItem item) {
        if (!Punctuation(open)) return false;
        while (!Punctuation(close)) {
            if (!item()) return false;
            if (!Punctuation(',')) return Take(close);
        }
        return true;
    }

    bool Key() {
        if (!Take('"')) return false;
        SkipPlainCharacters();
        return Take('"');
    }

    bool Value() {
        return Peek() == '[' ? List('[', ']', [this] { return Scalar(); }) : Scalar();
    }

private:
    char Peek() const { return at == end ? '\0' : *at; }

    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }

    bool Word(std::string_view word) {
        if (!std::string_view(at, end).starts_with(word)) return false;
        at += word.size();
        return true;
    }

    bool Scalar() {
        Mark();
        switch (Peek()) {
            case '"': return String();
            case 't': return Word("true");
            case 'f': return Word("false");
            default: return Number();
        }
    }

    void SkipPlainCharacters() {
        const char* next = at;
        while (next != end && *next != '"' && *next != '\\' && static_cast<unsigned char>(*next) >= ' ') ++next;
        at = next;
    }

    bool String() {
        const char* start = at++;
        bool rareEscape = false;
        for (SkipPlainCharacters(); !Take('"'); SkipPlainCharacters()) {
            if (!Take('\\') || at == end) return false;
            rareEscape |= *at != '"' && *at != '\\';
            ++at;
        }
        return !rareEscape || Json::Parse(Since(start)).IsString();
    }

    bool Digits(int most) {
        const char* start = at;
        while (Peek() >= '0' && Peek() <= '9') ++at;
        return at != start && at - start <= most;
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
    const char* end;
};

}  // namespace

FlatJson::FlatJson(std::string_view text) {
    Scanner scanner(text);
    const auto takeField = [&] {
        const char* key = scanner.Mark();
        if (count == MAX_FIELDS || !scanner.Key()) return false;
        fields[count].key = Unquote(scanner.Since(key));
        if (!scanner.Punctuation(':')) return false;
        const char* value = scanner.Mark();
        if (!scanner.Value()) return false;
        fields[count++].value = scanner.Since(value);
        return true;
    };
    if (!scanner.List('{', '}', takeField) || !scanner.AtEnd()) count = 0;
}

std::string_view FlatJson::Raw(std::string_view key) const {
    std::string_view found;
    for (size_t i = 0; i < count; ++i) {
        if (fields[i].key != key) continue;
        if (!found.empty()) return {};
        found = fields[i].value;
    }
    return found;
}

std::optional<int> FlatJson::Int(std::string_view key) const {
    const std::string_view digits = Unquote(Raw(key));
    int number = 0;
    const auto [stop, error] = std::from_chars(digits.begin(), digits.end(), number);
    return error == std::errc() && stop == digits.end() ? std::optional(number) : std::nullopt;
}

std::string FlatJson::String(std::string_view key) const {
    const std::string_view value = Raw(key);
    if (!value.starts_with('"')) return {};

    std::string text(value.size(), ' ');
    char* out = text.data();
    for (const char* in = value.data() + 1; *in != '"'; ++in) {
        if (*in == '\\' && *++in != '"' && *in != '\\') return Json::Parse(value).Utf8();
        *out++ = *in;
    }
    text.resize(out - text.data());
    return text;
}

std::string_view FlatJson::Name() const { return Unquote(Raw("command")); }

}  // namespace server
