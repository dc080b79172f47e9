// The CPU side of a frame, measured one way by tovira-bench and by frame_cpu_bench.
#pragma once

#include "common/offline_demo.h"

#include <cstdint>

namespace tovira::tools {

// What the figure holds, as both outputs print it.
inline constexpr const char* cpu_frame_holds =
    "update on a 60 fps clock + render call into 1x1, GPU idle at the start, its work not waited for";

// One frame's CPU work: the demo's update on a clock one frame interval on, and its
// render call (clear, uniform upload, the queued draw) into a 1x1 target.
class CpuFrame {
  public:
    // Needs a current context.
    explicit CpuFrame(std::uint64_t seed);
    // Nanoseconds of one frame. The GPU is drained first, untimed, so frames queued
    // before cannot slow this one down.
    double measure();

  private:
    OfflineDemo demo_;
};

// The mean over `frames` frames, after as many unmeasured ones.
double cpu_nanoseconds_per_frame(std::uint64_t seed, int frames);

} // namespace tovira::tools
