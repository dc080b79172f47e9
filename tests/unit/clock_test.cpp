// Durations, wall-clock arithmetic and its overflow, and the manual clock.
#include "clock.h"

#include "fatal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tovira {
namespace {

// Checks exact results for duration sums, differences and conversions, for arithmetic on
// wall-clock points counted in ticks, and for the clocks that hand those points out. Conversions
// with many edge cases run from tables whose rows name themselves in the test output. Overflow
// ends the process, so those cases run as death tests that match both the exit status and the
// whole of standard error. The limits below put operands right at the edge of the integer ranges.
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t uint64_max = std::numeric_limits<std::uint64_t>::max();

struct SecondsCase {
    const char* name;
    Duration duration;
    float expected;
};

class AsSeconds : public ::testing::TestWithParam<SecondsCase> {};

// The comparison is exact on purpose, since the rows differ in how the sum is rounded. In the
// largest row the seconds round up to 2^64, where adjacent floats are so far apart that the added
// fraction disappears.
TEST_P(AsSeconds, RoundsEachPartToFloatThenAdds) {
    const float seconds = as_seconds(GetParam().duration);
    EXPECT_EQ(seconds, GetParam().expected) << seconds;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsSeconds,
    ::testing::Values(SecondsCase{"zero", {0, 0}, 0.0f}, SecondsCase{"one_and_a_half", {1, 500'000'000}, 1.5f},
                      SecondsCase{"sixtieth", {0, 16'666'666}, 0.016666666f},
                      // 999999999 rounds to 1e9 as a float, so the fraction is exactly 1.
                      SecondsCase{"nanoseconds_round_up_to_one", {2, 999'999'999}, 3.0f},
                      // 2^24 + 1 seconds rounds down to 2^24 before the half is added,
                      // then 2^24 + 0.5 rounds to even: a double sum would give 2^24 + 2.
                      SecondsCase{"seconds_rounded_before_adding", {16'777'217, 500'000'000}, 16'777'216.0f},
                      SecondsCase{"largest", {uint64_max, 999'999'999}, 18446744073709551616.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DurationAdd, CarriesNanosecondsIntoSeconds) {
    // The nanoseconds sum to 1,200,000,000, so one second is carried: 1 + 2 + 1 = 4 seconds and
    // 200,000,000 ns remain.
    EXPECT_EQ((Duration{1, 600'000'000} + Duration{2, 600'000'000}), (Duration{4, 200'000'000}));
    EXPECT_EQ((Duration{0, 999'999'999} + Duration{0, 1}), (Duration{1, 0}));
    // The carry lands exactly on the largest second count, which still fits and must not be fatal.
    EXPECT_EQ((Duration{uint64_max - 1, 500'000'000} + Duration{0, 500'000'000}), (Duration{uint64_max, 0}));
}

TEST(DurationAddDeathTest, OverflowIsFatal) {
    EXPECT_EXIT((void)(Duration{uint64_max, 0} + Duration{1, 0}), ::testing::ExitedWithCode(fatal_exit_status),
                "^overflow when adding durations\n$");
    // The seconds alone still fit here. The carry from 600,000,000 + 400,000,000 ns is what pushes
    // them over, so it needs its own overflow check.
    EXPECT_EXIT((void)(Duration{uint64_max, 600'000'000} + Duration{0, 400'000'000}),
                ::testing::ExitedWithCode(fatal_exit_status), "^overflow when adding durations\n$");
}

TEST(DurationSubtract, LongerSubtrahendGivesZero) {
    // A borrow is needed: 15 s less 5.25 s leaves 9 s and 750,000,000 ns.
    EXPECT_EQ(saturating_sub({15, 0}, {5, 250'000'000}), (Duration{9, 750'000'000}));
    EXPECT_EQ(saturating_sub({5, 0}, {5, 0}), (Duration{}));
    EXPECT_EQ(saturating_sub({20, 0}, {30, 0}), (Duration{}));
    // With equal seconds, one extra nanosecond already makes the subtrahend longer, so the borrow
    // must end in zero and not wrap.
    EXPECT_EQ(saturating_sub({5, 0}, {5, 1}), (Duration{}));
}

TEST(DurationFromSeconds, WholeSecondsAreExact) {
    EXPECT_EQ(duration_from_seconds(15.0f), (Duration{15, 0}));
    EXPECT_EQ(duration_from_seconds(0.0f), (Duration{}));
    EXPECT_EQ(duration_from_seconds(2.5f), (Duration{2, 500'000'000}));
}

struct ElapsedCase {
    const char* name;
    WallTime since;
    WallTime now;
    Duration expected;
};

class Elapsed : public ::testing::TestWithParam<ElapsedCase> {};

// Twelve million odd ticks show the split: 12,345,678 is 1 s of 10,000,000 ticks plus 2,345,678
// ticks of 100 ns, or 234,567,800 ns. The widest row spans 2^64 - 1 ticks, more than a signed
// 64-bit difference can hold.
TEST_P(Elapsed, SplitsTicksIntoSecondsAndNanoseconds) {
    EXPECT_EQ(elapsed(GetParam().since, GetParam().now), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Elapsed,
    ::testing::Values(ElapsedCase{"same_point", {500}, {500}, {0, 0}},
                      ElapsedCase{"ticks_are_100ns", {0}, {12'345'678}, {1, 234'567'800}},
                      ElapsedCase{"before_the_epoch", {-15}, {5}, {0, 2'000}},
                      // A clock set back leaves the stored point in the future.
                      ElapsedCase{"future_point_is_zero", {10 * ticks_per_second}, {3}, {0, 0}},
                      ElapsedCase{"far_future_point_is_zero", {int64_max}, {int64_min}, {0, 0}},
                      ElapsedCase{"whole_range_does_not_wrap",
                                  {int64_min},
                                  {int64_max},
                                  {1'844'674'407'370, 955'161'500}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WallTimeArithmetic, DurationConvertsToWholeTicksRoundedDown) {
    EXPECT_EQ((WallTime{100'000'000} - Duration{10, 0}).ticks, 0);
    // 199 ns holds one whole tick and 99 ns holds none. Rounding applies to the duration before
    // the subtraction, not to the result.
    EXPECT_EQ((WallTime{0} - Duration{0, 199}).ticks, -1);
    EXPECT_EQ((WallTime{0} - Duration{0, 99}).ticks, 0);
    EXPECT_EQ((WallTime{5} + Duration{1, 250}).ticks, 10'000'007);
}

TEST(WallTimeArithmeticDeathTest, OverflowIsFatal) {
    const char* message = "^overflow when subtracting duration from instant\n$";
    // The duration alone does not fit in ticks.
    EXPECT_EXIT((void)(WallTime{0} - Duration{uint64_max / 2, 0}), ::testing::ExitedWithCode(fatal_exit_status), message);
    // The ticks fit, the difference does not.
    EXPECT_EXIT((void)(WallTime{int64_min + 5} - Duration{0, 600}), ::testing::ExitedWithCode(fatal_exit_status), message);
    // 100 ns is a single tick, the smallest duration that can overflow from the last point.
    EXPECT_EXIT((void)(WallTime{int64_max} + Duration{0, 100}), ::testing::ExitedWithCode(fatal_exit_status),
                "^overflow when adding duration to instant\n$");
}

TEST(ManualClock, MovesOnlyWhenTold) {
    ManualClock clock(WallTime{42});
    EXPECT_EQ(clock.now().ticks, 42);
    EXPECT_EQ(clock.now().ticks, 42);
    // 16,666,700 ns is 166,667 whole ticks, so nothing is lost to rounding.
    clock.advance({0, 16'666'700});
    EXPECT_EQ(clock.now().ticks, 42 + 166'667);
    clock.set(WallTime{-7});
    EXPECT_EQ(clock.now().ticks, -7);
}

TEST(SystemClock, ReadsTheRealTimeClockInTicks) {
    const std::int64_t unix_2020 = 1'577'836'800LL * ticks_per_second;
    const WallTime first = SystemClock{}.now();
    const WallTime second = SystemClock{}.now();
    EXPECT_GT(first.ticks, unix_2020);
    // If the system clock steps back between the two readings, elapsed gives zero and the check
    // still holds.
    EXPECT_LT(elapsed(first, second), (Duration{1, 0}));
}

} // namespace
} // namespace tovira
