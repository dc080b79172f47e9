/*
 * Seeds generators, from entropy or a given number, and turns their raw output into floats within
 * a range.
 */
#include "random.h"

#include <array>
#include <cmath>

namespace tovira {

RandomGenerator entropy_seeded_generator() {
    std::random_device entropy;
    std::array<std::uint32_t, 8> words{};
    for (auto& word : words) word = entropy();
    std::seed_seq seed(words.begin(), words.end());
    return RandomGenerator(seed);
}

RandomGenerator seeded_generator(std::uint64_t seed) {
    // seed_seq keeps 32 bits of each element, so both halves go in separately.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    return RandomGenerator(sequence);
}

float uniform_from_bits(std::uint32_t bits, float low, float high) {
    // 24 bits fit a float exactly; the largest, 16777215, gives just under 1.
    const float u = static_cast<float>(bits >> 8) * 0x1p-24f;
    const float value = low + u * (high - low);
    // Not std::uniform_real_distribution: some implementations return `high` here.
    return value < high ? value : std::nextafter(high, low);
}

float draw_uniform(RandomGenerator& generator, float low, float high) {
    return uniform_from_bits(static_cast<std::uint32_t>(generator()), low, high);
}

} // namespace tovira
