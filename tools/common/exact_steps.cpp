/*
 * Computes each time from the epoch, not the previous frame, so rounding errors do not add up.
 */
#include "common/exact_steps.h"

namespace tovira::tools {

void run_exact_frame(ManualClock& clock, Demo& demo, std::int64_t frame, int fps) {
    clock.set(frame_time(capture_epoch, frame, fps));
    demo.update();
}

} // namespace tovira::tools
