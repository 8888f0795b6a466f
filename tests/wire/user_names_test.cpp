/*
 * Checks HasHiddenCharacter from both sides: the first table holds names it must flag, the second
 * names it must let through. U+200C, U+200D and U+FE0F occur in both, so for them the neighbours
 * decide and not the character alone. A change to the rule has to satisfy both tables at once,
 * since loosening it for one script or emoji can let an invisible character through elsewhere.
 */
#include "wire/user_names.h"

#include <gtest/gtest.h>

#include <QString>

// Each name with the character that makes it differ from one that a user may already have.
TEST(UserNames, RefuseWhatDoesNotShowWhatItIs) {
    // Some rows are refused for what the character is, such as controls, private use and fillers,
    // others for where it stands. U+0627 doesn't join to the letter after it, so a non-joiner
    // there changes nothing that can be seen. The digit 1 with U+FE0F is refused because U+20E3,
    // which would complete the keycap, doesn't follow.
    const std::pair<const char*, const char*> refused[] = {
        {"Ada\u2065", "unassigned, within the ignorables"},
        {"Ada\uFFF0", "unassigned, within the specials"},
        {"Ada\U000E0080", "unassigned, among the tags"},
        {"Ada\U000E0041x", "a tag"},
        {"Ada\U00050000", "unassigned, in a plane of its own"},
        {"Ada\uFDD0", "a noncharacter"},
        {"Ada\uE000", "private use"},
        {"Ada\U000F0000", "private use, in a plane of its own"},
        {"Ada\u202E", "turns the text around"},
        {"Ada\u2066x", "isolates a direction"},
        {"Ada\u061C", "Arabic letter mark"},
        {"Ad\u200Ba", "zero width space"},
        {"Ad\uFEFFa", "zero width no-break space"},
        {"Ada\u00AD", "soft hyphen"},
        {"Ada\u0007", "a control"},
        {"Ada\u0085", "next line"},
        {"Ada\u2028", "line separator"},
        {"Ada\u034Fx", "combining grapheme joiner"},
        {"Ada\u3164", "Hangul filler"},
        {"\u115FAda", "Hangul choseong filler"},
        {"Ada\u2800", "blank braille pattern"},
        {"Ada\u200Dx", "a joiner between letters"},
        {"Ada\u200D", "a joiner at the end"},
        {"Ada\u200Cx", "a non-joiner between Latin letters"},
        {"\u200Cمی", "a non-joiner before a word"},
        {"\u0627\u200C\u0628", "a non-joiner after a letter that joins only backwards"},
        {"\u0628\u200C\u0020", "a non-joiner before a blank"},
        {"Ada\uFE00", "a variation selector after a letter"},
        {"Ada\uFE0F", "emoji presentation after a letter"},
        {"\u2764\uFE00", "a variation selector that makes no emoji"},
        {"Ada\U000E0100", "an ideographic variation selector after a letter"},
        {"1\uFE0F", "emoji presentation of a digit that is no keycap"},
        {"\U0001F9E9\u200D", "a joiner after an emoji alone"},
        {"\U0001F9E9\u200D\u200D\U0001F9E9", "two joiners"},
    };
    // A failure prints the description, as the name itself could look like a plain "Ada".
    for (const auto& [name, what] : refused) EXPECT_TRUE(HasHiddenCharacter(QString::fromUtf8(name))) << what;
}

TEST(UserNames, TakeWhatRealNamesNeed) {
    // U+200D is taken between emoji, even after a skin tone or U+FE0F, and after a virama, where
    // it may end the name as in the Malayalam row. In U+0628 U+064E U+200C U+0631 the vowel mark
    // has to be looked past to find the joining letter before the non-joiner.
    const std::pair<const char*, const char*> taken[] = {
        {"Ada Lovelace", "Latin"},
        {"Zoë", "precomposed"},
        {"Zoe\u0301", "decomposed"},
        {"李小龍", "Han"},
        {"سارا", "Arabic"},
        {"ⅫⅢ", "Roman numerals"},
        {"-_.!", "punctuation"},
        {"\u0645\u06CC\u200C\u0631\u0648\u0645", "Persian with a non-joiner between joining letters"},
        {"\u0628\u064E\u200C\u0631", "a non-joiner with a mark between"},
        {"\u0915\u094D\u200D\u0937", "Devanagari with a joiner after a virama"},
        {"\u0915\u094D\u200C\u0937", "Devanagari with a non-joiner after a virama"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "a family"},
        {"\U0001F469\U0001F3FD\u200D\U0001F4BB", "a coder with a skin tone"},
        {"\U0001F3F3\uFE0F\u200D\U0001F308", "a rainbow flag"},
        {"\u2764\uFE0F\u200D\U0001F525", "a heart on fire"},
        {"1\uFE0F\u20E3", "a keycap"},
        {"Team #\uFE0F\u20E3", "another keycap"},
        {"Ada \u2764\uFE0F", "an emoji"},
        {"\u263A\uFE0E", "a symbol as text"},
        {"Ada\u203C\uFE0F \u2139\uFE0F \u2194\uFE0F", "emoji of punctuation, a letter and an arrow"},
        {"\u0D05\u0D35\u0D28\u0D4D\u200D", "a Malayalam chillu of a virama and a joiner"},
        {"Ünï 🧩", "an emoji without a selector"},
        {"\U0001F1EB\U0001F1F7", "a flag of regional indicators"},
    };
    for (const auto& [name, what] : taken) EXPECT_FALSE(HasHiddenCharacter(QString::fromUtf8(name))) << what;
}
