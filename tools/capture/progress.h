// Progress on standard error: one line that changes, with frames done of total, speed
// and time left; or a line per frame done, for a program that reads them.
#pragma once

#include <chrono>
#include <cstdint>

namespace tovira::tools {

class ProgressReport {
  public:
    enum class Style { Hidden, Line, Lines };
    ProgressReport(std::int64_t total, Style style);
    // Frames finished so far; the line changes only when the count does.
    void update(std::int64_t done);
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::int64_t total_;
    std::int64_t done_ = 0;
    Style style_;
    // The speed counts from the first finished frame, whose time holds the shader's first compile.
    std::int64_t first_done_ = 0;
    Clock::time_point first_;
};

} // namespace tovira::tools
