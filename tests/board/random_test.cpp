#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <stdexcept>

#include "board/consistant_random.h"

namespace {

// Every device scatters alike only while these stay what they are. Seeded with 0, the sequence is that of the common
// reference form of the subtractive generator; a seed and its negation give the same one.
TEST(ConsistantRandom, DrawsTheSameSequenceForASeedOnEveryDevice) {
    const struct {
        int seed;
        std::array<int, 4> draws;
    } cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031}},
        {587565, {1193946808, 703020998, 1388665254, 330005162}},
        {-587565, {1193946808, 703020998, 1388665254, 330005162}},
    };
    for (const auto& [seed, draws] : cases) {
        ConsistantRandom random(seed);
        for (const int draw : draws) EXPECT_EQ(random.Next(), draw) << "seed " << seed;
    }
}

TEST(ConsistantRandom, FillsBytesFromTheLowBitsOfItsDraws) {
    ConsistantRandom random(587565);
    std::array<std::uint8_t, 6> bytes{};
    random.NextBytes(bytes.data(), bytes.size());
    EXPECT_THAT(bytes, testing::ElementsAre(184, 198, 166, 170, 129, 2));
    // They were draws like any other: the sequence goes on after them.
    ConsistantRandom same(587565);
    for (int skipped = 0; skipped < 6; ++skipped) same.Next();
    EXPECT_EQ(random.Next(), same.Next());
}

TEST(ConsistantRandom, RefusesArgumentsThatHaveNoAnswerAndNamesThem) {
    ConsistantRandom random(1);
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"maxValue", [&] { random.Next(-1); }},
        {"minValue", [&] { random.Next(3, 2); }},
        {"buffer", [&] { random.NextBytes(nullptr, 4); }},
    };
    for (const auto& [name, call] : cases) {
        try {
            call();
            ADD_FAILURE() << name << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), name);
        }
    }
}

}  // namespace
