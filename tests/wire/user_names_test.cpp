#include "wire/user_names.h"

#include <gtest/gtest.h>

#include <QString>

TEST(UserNames, RefuseWhatShowsNothingOrTurnsTheTextAround) {
    for (const char32_t hidden :
         {U'\u202E', U'\u2066', U'\u061C', U'\u200B', U'\u200D', U'\uFEFF', U'\u00AD', U'\u0007', U'\u0085', U'\u2028',
          U'\u3164', U'\u115F', U'\U000E0041', U'\u2800', U'\uFE00', U'\uFE0F', U'\U000E0100'}) {
        const QString name = QString("Ada").append(QChar::fromUcs4(hidden)).append("x");
        EXPECT_TRUE(HasHiddenCharacter(name)) << std::hex << static_cast<uint32_t>(hidden);
    }
    for (const char* visible : {"Ada Lovelace", "Zoë", "Zoe\u0301", "李小龍", "سارا", "Ünï 🧩", "ⅫⅢ", "-_.!",
                                "Ada \u2764\uFE0F", "\u263A\uFE0E"}) {
        EXPECT_FALSE(HasHiddenCharacter(QString::fromUtf8(visible))) << visible;
    }
}
