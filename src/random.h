// The random numbers that place the loaves: a generator and uniform float draws.
#pragma once

#include <cstdint>
#include <random>

namespace tovira {

using RandomGenerator = std::mt19937;

// Seeded afresh from the operating system's entropy, so every run differs.
RandomGenerator entropy_seeded_generator();

// The same generator for the same seed, for runs that must repeat exactly.
RandomGenerator seeded_generator(std::uint64_t seed);

// Maps 32 random bits to a float in [low, high), low < high. The top 24 bits give
// a uniform u in [0, 1); low + u * (high - low) can round up to high, and is then
// moved to the largest float below it.
float uniform_from_bits(std::uint32_t bits, float low, float high);

// One uniform draw from [low, high).
float draw_uniform(RandomGenerator& generator, float low, float high);

} // namespace tovira
