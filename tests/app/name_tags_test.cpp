// The rules behind a member's name tag.
#include <gtest/gtest.h>

#include "social/people.h"
#include "social/player_name.h"

TEST(NameTags, AbbreviateToTheStartsOfWordsAndTheLastDigits) {
    // In a run of capitals only the first counts, so ABC gives A. At most six digits follow:
    // 1234567890 gives 1, then 567890.
    const std::pair<QString, QString> cases[] = {
        {"John Smith", "JS"},
        {"johnSmith", "jS"},
        {"McDonald", "MD"},
        {"Player123", "P123"},
        {"ABC", "A"},
        {"   ", ""},
        {"", ""},
        {"Anna2000x", "A2000"},
        {"Ко Ля", "КЛ"},
        {"陈 小明", "陈小"},
        {"1234567890", "1567890"},
    };
    for (const auto& [name, abbreviation] : cases)
        EXPECT_EQ(People::GetAbbreviation(name), abbreviation) << name.toStdString();
}

TEST(NameTags, ShowHowLoudlyAMemberSpeaksInTwentySteps) {
    // The step is twenty times the energy, held within 0 to 19. 0.09 would give 1 but counts as
    // silence.
    const std::pair<double, int> cases[] = {{-1, 0},   {0, 0},    {0.09, 0}, {0.1, 2},
                                            {0.5, 10}, {1.0, 19}, {7, 19},   {std::nan(""), 0}};
    for (const auto& [energy, step] : cases) EXPECT_EQ(PlayerName::ColorStep(energy), step) << energy;
}
