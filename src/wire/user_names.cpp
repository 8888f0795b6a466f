// The rule follows the one for nicknames on the internet (PRECIS, with the joiners' contextual rules of IDNA), and
// also takes emoji, which are symbols there but need a joiner or a variation selector to be drawn as meant.
#include "wire/user_names.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace {

constexpr char32_t ZERO_WIDTH_NON_JOINER = 0x200C;
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;
constexpr char32_t TEXT_PRESENTATION = 0xFE0E;
constexpr char32_t EMOJI_PRESENTATION = 0xFE0F;
constexpr char32_t COMBINING_KEYCAP = 0x20E3;
constexpr int VIRAMA = 9;  // The canonical combining class.

struct Range {
    char32_t first;
    char32_t last;
};

// The code points that are ignored when drawn, by Unicode's own list.
constexpr Range DEFAULT_IGNORABLE[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};
// Not symbols by category, yet made emoji by U+FE0F as those are.
constexpr Range EMOJI_BEYOND_SYMBOLS[] = {
    {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2139, 0x2139}, {0x2194, 0x2194},
    {0x25FB, 0x25FE}, {0x2934, 0x2935}, {0x3030, 0x3030}, {0x303D, 0x303D},
};
// A symbol that is drawn as nothing.
constexpr char32_t BLANK_BRAILLE_PATTERN = 0x2800;

template <size_t size>
bool IsIn(const Range (&ranges)[size], char32_t character) {
    return std::ranges::any_of(ranges,
                               [&](Range range) { return range.first <= character && character <= range.last; });
}

// Never to be given to a character.
bool IsNoncharacter(char32_t character) {
    return (character >= 0xFDD0 && character <= 0xFDEF) || (character & 0xFFFE) == 0xFFFE;
}

bool IsVariationSelector(char32_t character) {
    return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

bool IsEmojiModifier(char32_t character) { return character >= 0x1F3FB && character <= 0x1F3FF; }

bool IsSymbol(char32_t character) {
    return QChar::category(character) == QChar::Symbol_Other && character != BLANK_BRAILLE_PATTERN;
}

bool IsKeycapBase(char32_t character) {
    return (character >= '0' && character <= '9') || character == '#' || character == '*';
}

using Text = QList<uint>;

char32_t At(const Text& text, qsizetype at) { return at >= 0 && at < text.size() ? text[at] : 0; }

bool AfterVirama(const Text& text, qsizetype at) { return QChar::combiningClass(At(text, at - 1)) == VIRAMA; }

// Letters that join on both sides of it, with marks between, as a Persian word takes it in the middle.
bool BetweenJoiningLetters(const Text& text, qsizetype at) {
    const auto joining = [&](qsizetype from, int step) {
        qsizetype next = from + step;
        while (QChar::joiningType(At(text, next)) == QChar::Joining_Transparent) next += step;
        return QChar::joiningType(At(text, next));
    };
    const QChar::JoiningType before = joining(at, -1);
    const QChar::JoiningType after = joining(at, 1);
    return (before == QChar::Joining_Left || before == QChar::Joining_Dual) &&
           (after == QChar::Joining_Right || after == QChar::Joining_Dual);
}

// As in a family, or a person with a skin tone and a tool.
bool BetweenEmoji(const Text& text, qsizetype at) {
    qsizetype before = at - 1;
    while (At(text, before) == EMOJI_PRESENTATION || IsEmojiModifier(At(text, before))) --before;
    return IsSymbol(At(text, before)) && IsSymbol(At(text, at + 1));
}

bool MakesEmojiOrText(const Text& text, qsizetype at) {
    const char32_t selector = text[at];
    if (selector != TEXT_PRESENTATION && selector != EMOJI_PRESENTATION) return false;
    const char32_t base = At(text, at - 1);
    const bool keycap = selector == EMOJI_PRESENTATION && IsKeycapBase(base) && At(text, at + 1) == COMBINING_KEYCAP;
    return keycap || IsSymbol(base) || IsIn(EMOJI_BEYOND_SYMBOLS, base);
}

bool IsHiddenAlone(char32_t character) {
    if (QChar::unicodeVersion(character) == QChar::Unicode_Unassigned || IsNoncharacter(character)) return true;
    switch (QChar::category(character)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_PrivateUse:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return true;
        default: return character == BLANK_BRAILLE_PATTERN || IsIn(DEFAULT_IGNORABLE, character);
    }
}

bool IsHidden(const Text& text, qsizetype at) {
    const char32_t character = text[at];
    if (character == ZERO_WIDTH_NON_JOINER) return !AfterVirama(text, at) && !BetweenJoiningLetters(text, at);
    if (character == ZERO_WIDTH_JOINER) return !AfterVirama(text, at) && !BetweenEmoji(text, at);
    if (IsVariationSelector(character)) return !MakesEmojiOrText(text, at);
    return IsHiddenAlone(character);
}

}  // namespace

bool HasHiddenCharacter(QStringView text) {
    const Text characters = text.toUcs4();
    for (qsizetype at = 0; at < characters.size(); ++at) {
        if (IsHidden(characters, at)) return true;
    }
    return false;
}
