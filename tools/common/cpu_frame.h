// The CPU side of a frame, measured one way by tovira-bench and by frame_cpu_bench.
#pragma once

#include "common/offline_demo.h"

#include <cstdint>

namespace tovira::tools {

// One frame's CPU work: the demo's update on a clock one 60 fps interval on, and its
// render call (clear, uniform upload, the queued draw) into a 1x1 target. The GPU's
// share is left out: nothing waits for it.
class CpuFrame {
  public:
    // Needs a current context.
    explicit CpuFrame(std::uint64_t seed);
    void run();

  private:
    OfflineDemo demo_;
};

// The mean of `frames` runs, in nanoseconds, after as many unmeasured ones.
double cpu_nanoseconds_per_frame(std::uint64_t seed, int frames);

} // namespace tovira::tools
