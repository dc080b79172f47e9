// A clock for the transport's real time that setting the system's clock cannot move.
#pragma once

#include "clock.h"

#include <chrono>

namespace tovira::live {

class SteadyClock final : public ClockSource {
  public:
    WallTime now() const override {
        using Tick = std::chrono::duration<std::int64_t, std::ratio<1, ticks_per_second>>;
        return {std::chrono::floor<Tick>(std::chrono::steady_clock::now().time_since_epoch()).count()};
    }
};

} // namespace tovira::live
