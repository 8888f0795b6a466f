#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Knuth's subtractive generator. Its sequence depends on the seed alone, which saved games rely on.
class ConsistantRandom {
public:
    static constexpr int MBIG = 2147483647;
    static constexpr int MSEED = 161803398;

    // Seeded from the millisecond clock.
    ConsistantRandom();
    explicit ConsistantRandom(int seed);

    // In [0, MBIG).
    int Next();
    // In [0, maxValue). Throws `std::invalid_argument` for a negative bound.
    int Next(int maxValue);
    // In [minValue, maxValue). Throws `std::invalid_argument` for bounds in the wrong order.
    int Next(int minValue, int maxValue);
    // In [0, 1).
    double NextDouble() { return Sample(); }
    // Each byte takes the low eight bits of one draw, in order. Throws `std::invalid_argument` without a buffer.
    void NextBytes(std::uint8_t* buffer, std::size_t size);

private:
    static constexpr int STATE_SIZE = 55;

    int InternalSample();
    double Sample();
    double GetSampleForLargeRange();

    std::array<int, STATE_SIZE + 1> seedArray{};  // Counted from 1.
    int inext = 0;
    int inextp = 21;
};
