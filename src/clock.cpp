/*
 * Converts and combines spans of seconds and nanoseconds with signed 100-nanosecond clock ticks. A
 * span becomes whole ticks before it meets an instant, which drops up to 99 ns, and the span
 * between two instants always has a multiple of 100 ns. Adding durations, or moving an instant by
 * one, ends the process on overflow, while a difference of spans or instants that would be
 * negative comes out as zero.
 */
#include "clock.h"

#include "fatal.h"

#include <chrono>
#include <cmath>

namespace tovira {
namespace {

// Whole ticks in `d`, rounded down; false on overflow.
bool to_ticks(Duration d, std::int64_t& ticks) {
    std::int64_t whole = 0;
    // The builtin checks the exact product against int64, so the unsigned seconds need no range
    // check first; the limit is about 9.2e11 seconds.
    if (__builtin_mul_overflow(d.seconds, ticks_per_second, &whole)) return false;
    return !__builtin_add_overflow(whole, static_cast<std::int64_t>(d.nanoseconds / 100), &ticks);
}

} // namespace

Duration operator+(Duration a, Duration b) {
    Duration sum;
    if (__builtin_add_overflow(a.seconds, b.seconds, &sum.seconds)) fatal("overflow when adding durations");
    sum.nanoseconds = a.nanoseconds + b.nanoseconds; // below 2e9, fits
    // One carry is enough: 1.6 s + 0.7 s gives 1 s and 1,300,000,000 ns, which becomes 2 s and
    // 300,000,000 ns.
    if (sum.nanoseconds >= nanoseconds_per_second) {
        sum.nanoseconds -= nanoseconds_per_second;
        if (__builtin_add_overflow(sum.seconds, 1u, &sum.seconds)) fatal("overflow when adding durations");
    }
    return sum;
}

Duration saturating_sub(Duration a, Duration b) {
    if (a <= b) return {};
    if (a.nanoseconds >= b.nanoseconds) return {a.seconds - b.seconds, a.nanoseconds - b.nanoseconds};
    // Here a is longer yet has fewer nanoseconds, so it has more whole seconds and the borrow
    // cannot wrap: 3.2 s - 1.5 s gives 1 s and 700,000,000 ns.
    return {a.seconds - b.seconds - 1, a.nanoseconds + nanoseconds_per_second - b.nanoseconds};
}

float as_seconds(Duration d) {
    const float whole = static_cast<float>(d.seconds);
    const float fraction = static_cast<float>(d.nanoseconds) / 1e9f;
    return whole + fraction;
}

Duration duration_from_seconds(float seconds) {
    // 2^64: the first whole number of seconds that does not fit.
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds >= 18446744073709551616.0f) {
        fatal("a duration must be finite, not negative and below 2^64 seconds");
    }
    // A float converts to double exactly, so the split itself loses nothing: 2.5 gives 2 s and
    // 500,000,000 ns.
    const double whole = std::floor(static_cast<double>(seconds));
    Duration d{static_cast<std::uint64_t>(whole),
               static_cast<std::uint32_t>(std::lround((static_cast<double>(seconds) - whole) * 1e9))};
    if (d.nanoseconds == nanoseconds_per_second) d = {d.seconds + 1, 0};
    return d;
}

WallTime operator-(WallTime p, Duration d) {
    std::int64_t ticks = 0;
    WallTime result;
    if (!to_ticks(d, ticks) || __builtin_sub_overflow(p.ticks, ticks, &result.ticks)) {
        fatal("overflow when subtracting duration from instant");
    }
    return result;
}

WallTime operator+(WallTime p, Duration d) {
    std::int64_t ticks = 0;
    WallTime result;
    if (!to_ticks(d, ticks) || __builtin_add_overflow(p.ticks, ticks, &result.ticks)) {
        fatal("overflow when adding duration to instant");
    }
    return result;
}

WallTime frame_time(WallTime start, std::int64_t frame, int fps) {
    // Multiplying before dividing keeps the error below one tick: at 60 fps frame 3 is 500,000
    // ticks in, where three steps of 166,666 would give 499,998. `fps` must not be zero.
    return WallTime{start.ticks + frame * ticks_per_second / fps};
}

Duration elapsed(WallTime since, WallTime now) {
    if (now.ticks <= since.ticks) return {};
    // The difference of two int64 can exceed int64, never uint64.
    const std::uint64_t ticks = static_cast<std::uint64_t>(now.ticks) - static_cast<std::uint64_t>(since.ticks);
    const std::uint64_t per_second = static_cast<std::uint64_t>(ticks_per_second);
    // The remainder is below 10,000,000, so the nanoseconds stay below one second: 12,345,678
    // ticks give 1 s and 234,567,800 ns.
    return {ticks / per_second, static_cast<std::uint32_t>(ticks % per_second) * 100u};
}

WallTime SystemClock::now() const {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, ticks_per_second>>;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::floor<Tick>(since_epoch).count()};
}

} // namespace tovira
