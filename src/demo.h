// The demo's state: its clocks, the shot sequence, the camera, the loaves, and the frame
// step. It holds no GL: a frame's picture is drawn from its uniforms (scene_render.h).
#pragma once

#include "clock.h"
#include "loaf.h"
#include "scene_uniforms.h"
#include "shots.h"
#include "vec3.h"

#include <cstdint>
#include <vector>

namespace tovira {

class Demo {
  public:
    // Reads `clock` once for all three time points. The clock must outlive the demo.
    Demo(const ClockSource& clock, std::vector<Loaf> placed_loaves);

    // The controls.
    void pause();
    void resume();
    void restart_shot();
    void skip_shot();

    // The shot sequence.
    void next_shot();
    void start_shot(float seconds);

    // The frame: update moves the state on; uniforms are what the shader is given for it.
    void update();
    SceneUniforms uniforms() const;

    Duration shot_length;
    Duration demo_elapsed;
    Duration shot_elapsed;
    std::vector<Loaf> loaves;
    std::uint32_t shot_counter = 0;
    WallTime demo_start;
    WallTime last_frame;
    WallTime shot_start;
    PathFn camera_path = hold;
    PathFn target_path = hold;
    Vec3 camera;
    Vec3 target;
    bool paused = false;
    bool finished = false;

  private:
    WallTime now() const { return clock_->now(); }
    Duration elapsed_since(WallTime point) const { return elapsed(point, now()); }

    const ClockSource* clock_;
};

} // namespace tovira
