#include "wire/user_names.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace {

// Letters and marks by category, yet drawn as nothing.
constexpr char32_t FILLERS[] = {0x034F, 0x115F, 0x1160, 0x17B4, 0x17B5, 0x180B, 0x180C, 0x180D, 0x180F, 0x3164, 0xFFA0};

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
    return std::ranges::any_of(text.toUcs4(), [](char32_t character) { return IsHiddenCharacter(character); });
}
