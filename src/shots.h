// The shot table and the camera path functions of the six shots.
#pragma once

#include "vec3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

// Where the shots fall in a run with no pause, skip or stall; seconds from the first frame.
struct ShotSpan {
    int shot; // 1 to 6
    double start;
    double length;
};
std::span<const ShotSpan> shot_spans();
// The end of the sequence: the last shot's end, 105 s.
double sequence_end_seconds();
// The shot playing at `seconds`; the last one from its end on.
int shot_at(double seconds);

// Frame i of a run at `fps` shows the sequence at i / fps seconds.
// The first frame shown at or after `seconds`; the slack absorbs decimal input such
// as 0.1 s that is not exact in binary.
std::int64_t first_frame_at(double seconds, int fps);
// The frame at which the sequence ends, the last one a run shows.
std::int64_t final_frame(int fps);

} // namespace tovira
