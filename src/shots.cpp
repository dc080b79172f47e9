/*
 * Maps a shot counter to the camera and target paths of that shot, and derives the timeline from
 * the same table. The spans are summed from the entries' lengths on first use; the end time, the
 * shot at a time and the final frame all come from those spans, so a changed length moves them
 * together. The path functions work on shot time in seconds and ignore the current value, except
 * for hold.
 */
#include "shots.h"

#include <array>
#include <cmath>
#include <vector>

namespace tovira {
namespace {

// Float argument, double-precision function, rounded back: float sine variants
// differ between libraries in the last bit, and the camera would drift with them.
float sin32(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cos32(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// The index of a Shot entry is its shot number. The Shot entries must stay contiguous from index
// 1, because shot_spans stops at the first entry of another kind.
const std::array<ShotEntry, shot_table_size> shot_table{{
    {EntryKind::Nothing, 0.0f, nullptr, nullptr, std::nullopt},
    {EntryKind::Shot, 15.0f, shot1_camera, hold, Vec3{3.0f, 0.8f, -100.0f}},
    {EntryKind::Shot, 15.0f, shot2_camera, shot2_target, std::nullopt},
    {EntryKind::Shot, 15.0f, shot3_camera, shot3_target, std::nullopt},
    {EntryKind::Shot, 30.0f, shot4_camera, shot4_target, std::nullopt},
    {EntryKind::Shot, 10.0f, shot5_camera, shot5_target, std::nullopt},
    {EntryKind::Shot, 20.0f, shot6_camera, hold, Vec3{3.0f, 0.0f, -50.0f}},
    {EntryKind::End, 0.0f, nullptr, nullptr, std::nullopt},
}};

} // namespace

// Since 8 divides 2^32, the cycle stays unbroken even when the counter itself wraps.
const ShotEntry& shot_entry(std::uint32_t shot_counter) { return shot_table[shot_counter % shot_table_size]; }

std::span<const ShotSpan> shot_spans() {
    // Built on the first call and kept for the program's life, so the returned span does not
    // dangle.
    static const std::vector<ShotSpan> spans = [] {
        std::vector<ShotSpan> made;
        double start = 0.0;
        // Starts at 1 because entry 0 is of kind Nothing and would end the loop at once. The
        // starts come out as 0, 15, 30, 45, 75 and 85.
        for (std::uint32_t counter = 1; shot_entry(counter).kind == EntryKind::Shot; ++counter) {
            const double length = shot_entry(counter).length;
            made.push_back(ShotSpan{static_cast<int>(counter), start, length});
            start += length;
        }
        return made;
    }();
    return spans;
}

double sequence_end_seconds() {
    const ShotSpan& last = shot_spans().back();
    return last.start + last.length;
}

int shot_at(double seconds) {
    for (const ShotSpan& span : shot_spans()) {
        // A boundary belongs to the shot that begins there: 15.0 gives shot 2. Negative times give
        // shot 1.
        if (seconds < span.start + span.length) return span.shot;
    }
    return shot_spans().back().shot;
}

std::int64_t first_frame_at(double seconds, int fps) {
    // 0.07 s at 100 fps multiplies to slightly more than 7, which would round up to 8 without the
    // slack.
    return static_cast<std::int64_t>(std::ceil(seconds * fps - 1e-6));
}

std::int64_t final_frame(int fps) { return first_frame_at(sequence_end_seconds(), fps); }

Vec3 hold(Vec3 current, float) { return current; }

Vec3 shot1_camera(Vec3, float t) { return {3.0f, 1.1f, (t / 15.0f) * -20.0f}; }

Vec3 shot2_camera(Vec3, float t) { return {0.0f, 1.5f + t / 10.0f, t / 10.0f + -2.0f}; }

Vec3 shot2_target(Vec3, float t) { return {0.0f, 0.0f, t + -20.0f}; }

Vec3 shot3_camera(Vec3, float t) { return {0.0f, 3.0f + t / -10.0f, t / -10.0f}; }

Vec3 shot3_target(Vec3, float t) { return {0.0f, 0.0f, -1.0f - t}; }

// Runs from (-20, 2, 0) at t = 0 to about (-1.4, 2, 29.9) at t = 30, an arc of 1.5 radians on an
// ellipse.
Vec3 shot4_camera(Vec3, float t) { return {cos32(t / 20.0f) * -20.0f, 2.0f, sin32(t / 20.0f) * 30.0f}; }

Vec3 shot4_target(Vec3, float t) {
    const float s = sin32(t / 10.0f);
    // The height peaks at 2 near t = 15.7 and is back to about 0.28 at the shot's end.
    return {0.0f, s + s, 0.0f};
}

Vec3 shot5_camera(Vec3, float t) { return {sin32(t / 20.0f) * -10.0f + 10.0f, 2.0f, -10.0f * cos32(t / 20.0f)}; }

Vec3 shot5_target(Vec3, float t) { return {t + -10.0f, 2.0f, -100.0f}; }

Vec3 shot6_camera(Vec3, float t) { return {3.0f, t / 10.0f + 0.9f, 0.0f}; }

} // namespace tovira
