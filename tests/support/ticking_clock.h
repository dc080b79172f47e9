// A clock that moves one tick on every reading, so a test sees how often and in
// which order the code read it.
#pragma once

#include "clock.h"

#include <cstdint>

namespace tovira::test {

class TickingClock final : public ClockSource {
  public:
    explicit TickingClock(WallTime first) : first_(first) {}

    WallTime now() const override { return WallTime{first_.ticks + readings_++}; }

    std::int64_t readings() const { return readings_; }
    // The reading numbered `n`, counting from 1.
    WallTime reading(std::int64_t n) const { return WallTime{first_.ticks + n - 1}; }
    WallTime latest() const { return reading(readings_); }

  private:
    WallTime first_;
    mutable std::int64_t readings_ = 0;
};

} // namespace tovira::test
