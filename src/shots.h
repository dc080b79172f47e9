// The shot table and the camera path functions of the six shots.
#pragma once

#include "vec3.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tovira {

// The new value of a camera or target from its current one and the shot time t in seconds.
using PathFn = Vec3 (*)(Vec3 current, float t);

Vec3 hold(Vec3 current, float t);
Vec3 shot1_camera(Vec3 current, float t);
Vec3 shot2_camera(Vec3 current, float t);
Vec3 shot2_target(Vec3 current, float t);
Vec3 shot3_camera(Vec3 current, float t);
Vec3 shot3_target(Vec3 current, float t);
Vec3 shot4_camera(Vec3 current, float t);
Vec3 shot4_target(Vec3 current, float t);
Vec3 shot5_camera(Vec3 current, float t);
Vec3 shot5_target(Vec3 current, float t);
Vec3 shot6_camera(Vec3 current, float t);

enum class EntryKind {
    Shot,    // starts a shot
    End,     // the sequence is over
    Nothing, // changes nothing
};

struct ShotEntry {
    EntryKind kind;
    float length = 0.0f; // seconds
    PathFn camera_path = nullptr;
    PathFn target_path = nullptr;
    std::optional<Vec3> fixed_target;
};

// Chosen by the number of shots advanced so far, modulo 8: entry 0 is reached only
// after the end, and the table then starts over.
inline constexpr std::size_t shot_table_size = 8;
const ShotEntry& shot_entry(std::uint32_t shot_counter);

} // namespace tovira
