/*
 * Produces a repeatable sequence of pseudo-random numbers from a seed. The constructor fills a
 * table of 55 values and mixes it; after that each draw subtracts one entry from another and
 * stores the result back. The public methods scale such draws, so the number and order of calls
 * determine what later calls return.
 */
#include "board/consistant_random.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace {

// Large seeds overflow on the way, and the sequence is defined with that wrap-around.
int SubtractModulo(int a, int b) {
    // Unsigned subtraction wraps where signed overflow would be undefined.
    const int difference = static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
    return difference < 0 ? difference + ConsistantRandom::MBIG : difference;
}

int MillisecondTicks() {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

ConsistantRandom::ConsistantRandom() : ConsistantRandom(MillisecondTicks()) {}

ConsistantRandom::ConsistantRandom(int seed) {
    // The absolute value of INT_MIN does not fit an int. A seed and its negative give the same
    // sequence.
    int previous = MSEED - (seed == INT_MIN ? MBIG : std::abs(seed));
    int next = 1;
    seedArray[STATE_SIZE] = previous;
    for (int i = 1; i < STATE_SIZE; ++i) {
        // 21 and 55 share no factor, so the indices 21, 42, 8 and so on reach each entry from 1 to
        // 54 once.
        const int index = 21 * i % STATE_SIZE;
        seedArray[index] = next;
        next = SubtractModulo(previous, next);
        previous = seedArray[index];
    }
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i <= STATE_SIZE; ++i) {
            seedArray[i] = SubtractModulo(seedArray[i], seedArray[1 + (i + 30) % STATE_SIZE]);
        }
    }
}

int ConsistantRandom::Next() { return InternalSample(); }

int ConsistantRandom::Next(int maxValue) {
    if (maxValue < 0) throw std::invalid_argument("maxValue");
    return static_cast<int>(Sample() * maxValue);
}

int ConsistantRandom::Next(int minValue, int maxValue) {
    if (minValue > maxValue) throw std::invalid_argument("minValue");
    // In 64 bits, because the span from INT_MIN to INT_MAX does not fit an int.
    const std::int64_t range = std::int64_t{maxValue} - minValue;
    const double sample = range <= MBIG ? Sample() : GetSampleForLargeRange();
    // Cut before the minimum is added: for [-3, 2) a sample of 0.5 gives 2 - 3 = -1.
    return static_cast<int>(static_cast<std::int64_t>(sample * static_cast<double>(range)) + minValue);
}

void ConsistantRandom::NextBytes(std::uint8_t* buffer, std::size_t size) {
    if (!buffer) throw std::invalid_argument("buffer");
    for (std::size_t i = 0; i < size; ++i) buffer[i] = static_cast<std::uint8_t>(InternalSample());
}

int ConsistantRandom::InternalSample() {
    inext = inext % STATE_SIZE + 1;
    inextp = inextp % STATE_SIZE + 1;
    const int draw = SubtractModulo(seedArray[inext], seedArray[inextp]);
    // Keeps Sample below 1, and with it the upper bounds exclusive.
    return seedArray[inext] = draw == MBIG ? MBIG - 1 : draw;
}

double ConsistantRandom::Sample() { return InternalSample() * (1.0 / MBIG); }

double ConsistantRandom::GetSampleForLargeRange() {
    // Two draws, magnitude first and then sign; swapping them would change the results.
    const int magnitude = InternalSample();
    const bool negative = InternalSample() % 2 == 0;
    return ((negative ? -magnitude : magnitude) + (MBIG - 1.0)) / (2.0 * MBIG - 1);
}
