#include "demo.h"

#include <utility>

namespace tovira {

Demo::Demo(const ClockSource& clock, std::vector<Loaf> placed_loaves)
    : loaves(std::move(placed_loaves)), clock_(&clock) {
    const WallTime start = now();
    demo_start = start;
    last_frame = start;
    shot_start = start;
}

void Demo::pause() { paused = true; }

// Also when not paused: the shot clock then steps back by the time since the last frame.
void Demo::resume() {
    paused = false;
    shot_start = now() - shot_elapsed;
}

// last_frame goes back to the demo's start, so the next frame's step spans the whole demo.
void Demo::restart_shot() {
    shot_start = now();
    last_frame = demo_start;
    shot_elapsed = {};
}

void Demo::skip_shot() {
    // After the end the shot time can pass the length; the rest is then zero.
    const Duration rest = saturating_sub(shot_length, shot_elapsed);
    demo_elapsed = demo_elapsed + rest;
    demo_start = demo_start - rest;
    next_shot();
}

void Demo::next_shot() {
    ++shot_counter;
    const ShotEntry& entry = shot_entry(shot_counter);
    switch (entry.kind) {
    case EntryKind::Shot:
        start_shot(entry.length);
        if (entry.fixed_target) target = *entry.fixed_target;
        camera_path = entry.camera_path;
        target_path = entry.target_path;
        break;
    case EntryKind::End: finished = true; break;
    case EntryKind::Nothing: break;
    }
}

// Two separate readings: the shot starts a little after the frame base.
void Demo::start_shot(float seconds) {
    last_frame = now();
    shot_elapsed = {};
    shot_start = now();
    shot_length = duration_from_seconds(seconds);
}

void Demo::update() {
    shot_elapsed = elapsed_since(shot_start);
    demo_elapsed = elapsed_since(demo_start);
    if (shot_elapsed >= shot_length) next_shot();
    // Measured after a shot start, so a new shot's first frame barely moves the loaves.
    const float dt = as_seconds(elapsed_since(last_frame));
    const float t = as_seconds(shot_elapsed);
    camera = camera_path(camera, t);
    target = target_path(target, t);
    fall(loaves, dt);
    last_frame = now();
}

SceneUniforms Demo::uniforms() const {
    return SceneUniforms{as_seconds(demo_elapsed), camera, target, pack_loaves(loaves)};
}

} // namespace tovira
