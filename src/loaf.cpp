/*
 * Scatters a fixed number of loaves at random, moves them down by one time step per call and
 * flattens them into floats for the shader. The vector made by place_loaves is changed in place by
 * fall and only read by pack_loaves, so its length must still be loaf_count when it is packed.
 */
#include "loaf.h"

#include "fatal.h"

#include <string>

namespace tovira {
namespace {

constexpr float floor_line = -2.5f;
constexpr float top_height = 15.0f;

} // namespace

std::vector<Loaf> place_loaves(RandomGenerator& generator) {
    std::vector<Loaf> loaves;
    loaves.reserve(loaf_count);
    for (std::size_t i = 0; i < loaf_count; ++i) {
        const float x = draw_uniform(generator, -10.0f, 10.0f);
        const float y = draw_uniform(generator, 2.0f, 15.0f);
        const float z = draw_uniform(generator, -10.0f, 10.0f);
        const float size_divisor = draw_uniform(generator, 1.0f, 5.0f);
        loaves.push_back(Loaf{{x, y, z}, 0.0f, size_divisor});
    }
    return loaves;
}

void fall(std::vector<Loaf>& loaves, float dt) {
    // Written in this order so the rounding, and with it each respawn, is reproducible.
    const float a = (0.125f * dt) * dt;
    const float b = 0.25f * dt;
    for (Loaf& loaf : loaves) {
        // The old velocity must be used here, before b is taken off it. From rest at y = 15 with
        // dt = 2, a and b are both 0.5, giving y = 14.5 and a velocity of -0.5.
        const float y = ((dt * loaf.velocity) - a) + loaf.position.y;
        loaf.position.y = y;
        loaf.velocity = loaf.velocity - b;
        if (y < floor_line) {
            loaf.position.y = top_height;
            loaf.velocity = 0.0f;
        }
    }
}

PackedLoaves pack_loaves(const std::vector<Loaf>& loaves) {
    if (loaves.size() != loaf_count) {
        fatal("cannot pack " + std::to_string(loaves.size()) + " loaves: the shader takes exactly " +
              std::to_string(loaf_count));
    }
    PackedLoaves packed{};
    for (std::size_t i = 0; i < loaf_count; ++i) {
        const Loaf& loaf = loaves[i];
        // Loaf 2, for example, fills elements 8 to 11.
        packed[4 * i + 0] = loaf.position.x;
        packed[4 * i + 1] = loaf.position.y;
        packed[4 * i + 2] = loaf.position.z;
        packed[4 * i + 3] = loaf.size_divisor;
    }
    return packed;
}

} // namespace tovira
