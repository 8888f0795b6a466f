#include "wire/user_names.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace {

// Letters, marks and symbols by category, yet drawn as nothing.
constexpr char32_t FILLERS[] = {0x034F, 0x115F, 0x1160, 0x17B4, 0x17B5, 0x180B,
                                0x180C, 0x180D, 0x180F, 0x2800, 0x3164, 0xFFA0};

bool IsVariationSelector(char32_t character) {
    return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

}  // namespace

bool IsHiddenCharacter(char32_t character) {
    switch (QChar::category(character)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return true;
        default: return std::ranges::find(FILLERS, character) != std::end(FILLERS);
    }
}

bool HasHiddenCharacter(QStringView text) {
    char32_t previous = 0;
    for (const char32_t character : text.toUcs4()) {
        // A variation selector only chooses how a symbol is drawn, such as an emoji's colours; after a letter it
        // shows nothing.
        const bool hiddenVariation = IsVariationSelector(character) && QChar::category(previous) != QChar::Symbol_Other;
        if (hiddenVariation || IsHiddenCharacter(character)) return true;
        previous = character;
    }
    return false;
}
