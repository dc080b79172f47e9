// The falling loaves: their placement, the fall of one frame, and their packing for the shader.
#pragma once

#include "random.h"
#include "vec3.h"

#include <array>
#include <cstddef>
#include <vector>

namespace tovira {

// Also the length of the shader's iTovira, one vector per loaf.
inline constexpr std::size_t loaf_count = 20;

struct Loaf {
    Vec3 position;
    float velocity = 0.0f; // units per second, positive upward
    float size_divisor = 1.0f;
};

using PackedLoaves = std::array<float, 4 * loaf_count>;

// `loaf_count` loaves at rest, drawn loaf by loaf in the order x, y, z, size divisor.
std::vector<Loaf> place_loaves(RandomGenerator& generator);

// Exact motion under constant acceleration over `dt` seconds; a loaf that sinks
// below the floor line starts again at the top, at rest.
void fall(std::vector<Loaf>& loaves, float dt);

// (x, y, z, size divisor) of each loaf in order. Any count but `loaf_count` is fatal.
PackedLoaves pack_loaves(const std::vector<Loaf>& loaves);

} // namespace tovira
