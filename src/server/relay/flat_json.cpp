#include "server/relay/flat_json.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Runs of plain bytes or digits are taken many at a time: a move is mostly short keys and numbers, and a byte at a
// time was most of what the relay cost. Without a vector unit, eight bytes are taken as one number. Each test below
// then sets the high bit of every byte that ends the run. A borrow or a carry only sets bits above such a byte, so
// the first one marked is right.
using Block = std::uint64_t;
constexpr ptrdiff_t BLOCK = sizeof(Block);

constexpr Block Repeated(unsigned char c) { return Block{0x0101010101010101} * c; }
constexpr Block HIGH_BITS = Repeated(0x80);

// The first byte in the text is the lowest in the number.
Block Load(const char* from) {
    Block word;
    std::memcpy(&word, from, BLOCK);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

size_t FirstMarked(Block marks) { return std::countr_zero(marks) / 8; }

Block NotDigits(Block word) { return ((word - Repeated('0')) | (word + Repeated(0x80 - '9' - 1)) | word) & HIGH_BITS; }

// How many of the RUN bytes from `from` on are plain before the first that is not.
#ifdef __SSE2__
constexpr ptrdiff_t RUN = 16;

size_t PlainBytes(const char* from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(' ' - 1)), _mm_set1_epi8(' ' - 1));
    const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
    const unsigned marks = _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, backslash)));
    return std::countr_zero(marks | 1U << RUN);
}
#else
constexpr ptrdiff_t RUN = BLOCK;

// For a limit of at most 0x80.
Block Below(Block word, unsigned char limit) { return (word - Repeated(limit)) & ~word & HIGH_BITS; }
Block Equal(Block word, unsigned char c) { return Below(word ^ Repeated(c), 1); }

size_t PlainBytes(const char* from) {
    const Block marks = Equal(Load(from), '"') | Equal(Load(from), '\\') | Below(Load(from), ' ');
    return marks ? FirstMarked(marks) : BLOCK;
}
#endif

// Where the plain bytes from `in` end. The text ends at `end`, and a NUL follows it.
const char* SkipPlain(const char* in, const char* end) {
    for (; end - in >= RUN; in += RUN) {
        if (const size_t plain = PlainBytes(in); plain < RUN) return in + plain;
    }
    while (IsPlain(*in)) ++in;
    return in;
}

// As SkipPlain, and copies the bytes to `to`, which has room for as many as there are from `in` to `end`.
const char* CopyPlain(const char* in, const char* end, char*& to) {
    for (; end - in >= RUN; in += RUN, to += RUN) {
        const size_t plain = PlainBytes(in);
        std::memcpy(to, in, RUN);
        if (plain < RUN) {
            to += plain;
            return in + plain;
        }
    }
    while (IsPlain(*in)) *to++ = *in++;
    return in;
}

const char* SkipDigits(const char* in, const char* end) {
    for (; end - in >= BLOCK; in += BLOCK) {
        if (const Block marks = NotDigits(Load(in))) return in + FirstMarked(marks);
    }
    while (IsDigit(*in)) ++in;
    return in;
}

// Copies the bytes from `from` to `stop`, and gives the end of the copy. As CopyPlain, `to` has room for as many bytes
// as there are from `from` to `end`.
char* CopyShort(const char* from, const char* stop, const char* end, char* to) {
    // Mostly a few digits, for which two blocks are cheaper than a call.
    constexpr ptrdiff_t SHORT = 2 * BLOCK;
    const ptrdiff_t length = stop - from;
    if (length > SHORT || end - from < SHORT) return std::copy(from, stop, to);
    std::memcpy(to, from, SHORT);
    return to + length;
}

// The end of `word` if the text at `in` starts with it, else null. It stops at the first byte that differs, so it
// never reads past the NUL that follows the text.
const char* AfterWord(const char* in, std::string_view word) {
    for (const char c : word) {
        if (*in++ != c) return nullptr;
    }
    return in;
}

// Each step takes what it is named for and says whether that was there. None takes a NUL, so none leaves the text.
template <typename Fields>
class Scanner {
public:
    // Resolved strings are put in `strings`, which has room for as many bytes as the text. With a NUL each, they are
    // still shorter than they were in the text.
    Scanner(const char* text, const char* end, char* strings) : at(text), end(end), out(strings) {}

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
        const char* keyEnd = SkipPlain(at, end);
        key = {std::exchange(at, keyEnd), keyEnd};
        return Take('"');
    }

    [[gnu::always_inline]] bool Value(std::string_view& string) {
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

    [[gnu::always_inline]] bool Scalar(std::string_view& string) {
        if (*at == '"') return String(string);
        const char* scalarEnd = PlainScalarEnd(at, end);
        if (!scalarEnd) return false;
        at = scalarEnd;
        return true;
    }

    // Quotes and backslashes are resolved on the way. A string with any other escape is rare, and left to Json.
    bool String(std::string_view& string) {
        const char* in = at + 1;
        char* to = out;
        bool rare = false;
        while (true) {
            in = CopyPlain(in, end, to);
            if (*in == '"') break;
            if (*in != '\\' || in[1] == '\0') return false;
            rare |= in[1] != '"' && in[1] != '\\';
            *to++ = in[1];
            in += 2;
        }
        const char* start = std::exchange(at, in + 1);
        if (rare) {
            const Json parsed = Json::Parse(Since(start));
            if (!parsed.IsString()) return false;
            to = std::ranges::copy(parsed.Utf8(), out).out;
        }
        *to = '\0';
        string = {std::exchange(out, to + 1), to};
        return true;
    }

    // An object written in a string, as an envelope carries an event, read in the same pass that resolves it. This
    // takes only objects without blanks, lists or escapes of their own, and leaves the rest to the ordinary steps,
    // which then read the object from the resolved string.
    bool NestedObject(std::string_view& string) {
        // Locals only: every byte written could otherwise be taken to change the scanner.
        const char* in = at + 1;
        const char* const textEnd = end;
        char* to = out;
        Field* const fields = nested->fields.data();
        size_t count = 0;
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
            in = CopyPlain(in, textEnd, to);
            return std::string_view(start, to);
        };

        if (!take('{')) return false;
        while (*in != '}') {
            if (count == MAX_FIELDS || !quote()) return false;
            const std::string_view key = plainRun();
            if (!quote() || !take(':')) return false;
            const char* raw = to;
            std::string_view value = "";
            if (quote()) {
                value = plainRun();
                if (!quote()) return false;
            } else {
                const char* scalarEnd = PlainScalarEnd(in, textEnd);
                if (!scalarEnd) return false;
                to = CopyShort(in, scalarEnd, textEnd, to);
                in = scalarEnd;
            }
            fields[count++] = {key, {raw, to}, value};
            if (!take(',')) break;
        }
        if (!take('}') || *in != '"') return false;
        *to = '\0';
        nested->count = count;
        string = {std::exchange(out, to + 1), to};
        at = in + 1;
        return true;
    }

    // Where a number or a flag that starts at `in` ends, or null if none does.
    [[gnu::always_inline]] static const char* PlainScalarEnd(const char* in, const char* end) {
        switch (*in) {
            case 't': return AfterWord(in, "true");
            case 'f': return AfterWord(in, "false");
            default: return NumberEnd(in, end);
        }
    }

    [[gnu::always_inline]] static const char* NumberEnd(const char* in, const char* end) {
        const auto digits = [&](int most) {
            const char* digitsEnd = SkipDigits(in, end);
            const auto length = digitsEnd - std::exchange(in, digitsEnd);
            return length > 0 && length <= most;
        };
        if (*in == '-') ++in;
        // Flags are mostly written as a lone digit.
        if (IsDigit(in[0]) && !IsDigit(in[1]) && in[1] != '.' && in[1] != 'E' && in[1] != 'e') return in + 1;
        if (*in == '0') {
            ++in;
        } else if (!digits(MAX_DIGITS)) {
            return nullptr;
        }
        if (*in == '.' && (++in, !digits(MAX_DIGITS))) return nullptr;
        if (*in != 'E' && *in != 'e') return in;
        ++in;
        if (*in == '-' || *in == '+') ++in;
        return digits(MAX_EXPONENT_DIGITS) ? in : nullptr;
    }

    const char* at;
    const char* const end;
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
    Scanner<Fields> scanner(text.data(), text.data() + text.size(),
                            longStrings ? longStrings.get() : shortStrings.data());
    decltype(scanner)::Nested nested{nestedFields, nestedCount};
    scanner.nested = &nested;
    const auto takeField = [&]() __attribute__((always_inline)) {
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

// As std::from_chars reads an int, without the cost of its generality.
std::optional<int> FlatJson::IntOf(const Field* field) {
    if (!field) return std::nullopt;
    std::string_view digits = field->string.empty() ? field->raw : field->string;
    const bool negative = digits.starts_with('-');
    if (negative) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    constexpr std::int64_t MOST_NEGATIVE = -std::int64_t{std::numeric_limits<int>::min()};
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > MOST_NEGATIVE) return std::nullopt;
    }
    if (!negative && magnitude > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace server
