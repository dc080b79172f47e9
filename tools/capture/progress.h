// A one-line progress report on standard error: frames done of total, speed, time left.
#pragma once

#include <chrono>
#include <cstdint>

namespace tovira::tools {

class ProgressReport {
  public:
    ProgressReport(std::int64_t total, bool shown);
    // Frames finished so far; the line changes only when the count does.
    void update(std::int64_t done);
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::int64_t total_;
    std::int64_t done_ = 0;
    bool shown_;
    // The speed counts from the first finished frame, whose time holds the shader's first compile.
    std::int64_t first_done_ = 0;
    Clock::time_point first_;
};

} // namespace tovira::tools
