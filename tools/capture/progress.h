// A one-line progress report on standard error: frames done of total, speed, time left.
#pragma once

#include <chrono>
#include <cstdint>

namespace tovira::tools {

class ProgressReport {
  public:
    ProgressReport(std::int64_t total, bool shown);
    void frame_done();
    void finish();

  private:
    std::int64_t total_;
    std::int64_t done_ = 0;
    bool shown_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace tovira::tools
