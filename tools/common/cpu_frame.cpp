/*
 * Times the demo's update and render call on the CPU. The mean leaves out a first run of equally
 * many frames, whose figures are dropped.
 */
#include "common/cpu_frame.h"

#include "common/shared_options.h"
#include "gl/gl_extensions.h"

#include <chrono>

namespace tovira::tools {

CpuFrame::CpuFrame(std::uint64_t seed) : demo_(1, 1, default_fps, seed) {}

double CpuFrame::measure() {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    demo_.step();
    demo_.render();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

double cpu_nanoseconds_per_frame(std::uint64_t seed, int frames) {
    CpuFrame frame(seed);
    for (int i = 0; i < frames; ++i) frame.measure();
    double total = 0.0;
    for (int i = 0; i < frames; ++i) total += frame.measure();
    // The last measured frame's GPU work may still be queued; this waits for it.
    glFinish();
    return total / frames;
}

} // namespace tovira::tools
