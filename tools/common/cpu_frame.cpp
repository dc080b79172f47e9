#include "common/cpu_frame.h"

#include <chrono>

namespace tovira::tools {

CpuFrame::CpuFrame(std::uint64_t seed) : demo_(1, 1, 60, seed) {}

void CpuFrame::run() {
    demo_.step();
    demo_.render();
}

double cpu_nanoseconds_per_frame(std::uint64_t seed, int frames) {
    CpuFrame frame(seed);
    for (int i = 0; i < frames; ++i) frame.run();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame.run();
    const auto spent = std::chrono::steady_clock::now() - start;
    glFinish();
    return std::chrono::duration<double, std::nano>(spent).count() / frames;
}

} // namespace tovira::tools
