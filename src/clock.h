// Spans of time, readings of the real-time clock, and the clock sources the demo reads.
#pragma once

#include <compare>
#include <cstdint>

namespace tovira {

struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0; // always below one second

    // Whole seconds first, then nanoseconds.
    friend auto operator<=>(const Duration&, const Duration&) = default;
};

inline constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;

// Carries whole seconds out of the nanoseconds; overflow is fatal.
Duration operator+(Duration a, Duration b);
// a - b, or zero where b is longer than a.
Duration saturating_sub(Duration a, Duration b);
// The seconds and the nanoseconds are each rounded to a float, then added in float.
float as_seconds(Duration d);
// `seconds` must be finite and not negative; whole numbers convert exactly.
Duration duration_from_seconds(float seconds);

// Signed 100-nanosecond ticks of the real-time clock since its epoch. The clock can
// be set, so readings are not monotonic.
struct WallTime {
    std::int64_t ticks = 0;

    friend auto operator<=>(const WallTime&, const WallTime&) = default;
};

inline constexpr std::int64_t ticks_per_second = 10'000'000;

// Overflow of either is fatal.
WallTime operator-(WallTime p, Duration d);
WallTime operator+(WallTime p, Duration d);

// Frame `frame` of a run at `fps` frames a second that starts at `start`, from the
// frame number each time so that no rounding builds up over a long run.
WallTime frame_time(WallTime start, std::int64_t frame, int fps);

// The time from `since` to `now`. A point in the future, left by a clock that was
// set back, gives zero: nothing downstream can use a negative span.
Duration elapsed(WallTime since, WallTime now);

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual WallTime now() const = 0;
};

// The system's real-time clock at its full precision.
class SystemClock final : public ClockSource {
  public:
    WallTime now() const override;
};

// A clock that moves only when told to, for deterministic runs: tests, and tools
// that step the demo one fixed frame interval at a time.
class ManualClock final : public ClockSource {
  public:
    explicit ManualClock(WallTime start = {}) : now_(start) {}
    WallTime now() const override { return now_; }
    void set(WallTime time) { now_ = time; }
    void advance(Duration d) { now_ = now_ + d; }

  private:
    WallTime now_;
};

} // namespace tovira
