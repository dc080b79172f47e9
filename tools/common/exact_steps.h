// The offline runs' frames: frame i is the demo updated with its clock at i / fps
// seconds past a fixed epoch, after every earlier frame's update. The capture, the
// bench and the makers' player all step the demo through this one rule.
#pragma once

#include "clock.h"
#include "demo.h"

#include <cstdint>

namespace tovira::tools {

// Any fixed reading will do; this one is a plausible date, far from either limit.
inline constexpr WallTime capture_epoch{17'000'000'000'000'000};

// Sets `clock` to frame `frame`'s time and runs the demo's update for that frame.
void run_exact_frame(ManualClock& clock, Demo& demo, std::int64_t frame, int fps);

} // namespace tovira::tools
