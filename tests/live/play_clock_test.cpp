// The player's real-time clock: it moves only at a frame's start, and a pause holds it.
#include "live/frame_times.h"
#include "live/play_clock.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

// Not zero, so a clock that began at zero instead of the system's time would fail.
constexpr WallTime start{15'000'000'000'000'000};
const Duration second{1, 0};

KeyboardInput key(VirtualKey k, ElementState state = ElementState::Pressed) { return {k, state}; }

TEST(RealTimeClock, MovesAtAFrameStartOnly) {
    ManualClock system(start);
    RealTimeClock clock(system);
    system.advance(second);
    // The system is a second ahead, but reads within one frame must agree, so the source waits for
    // begin_frame().
    EXPECT_EQ(clock.source().now(), start);
    clock.begin_frame();
    EXPECT_EQ(clock.source().now(), start + second);
}

TEST(RealTimeClock, APauseHoldsAndPlayGoesOnWhereItStopped) {
    ManualClock system(start);
    RealTimeClock clock(system);
    EXPECT_TRUE(clock.take_key(key(VirtualKey::Space)));
    EXPECT_TRUE(clock.paused());
    system.advance(Duration{5, 0});
    clock.begin_frame();
    // The five paused seconds are dropped for good: after play and one more second the clock is at
    // start + 1, not start + 6.
    EXPECT_EQ(clock.source().now(), start);
    // Only the press plays again; its release changes nothing.
    EXPECT_TRUE(clock.take_key(key(VirtualKey::Space, ElementState::Released)));
    EXPECT_TRUE(clock.paused());
    EXPECT_TRUE(clock.take_key(key(VirtualKey::Space)));
    system.advance(second);
    clock.begin_frame();
    EXPECT_EQ(clock.source().now(), start + second);
    // False leaves the key to the caller; Space is claimed even on release.
    EXPECT_FALSE(clock.take_key(key(VirtualKey::R)));
}

TEST(FrameTimes, TheMedianOfTheLastOnesKept) {
    FrameTimes times;
    EXPECT_EQ(times.median(), 0.0f);
    for (int i = 0; i < 3; ++i) times.add(static_cast<float>(10 - i));
    EXPECT_EQ(times.median(), 9.0f);
    for (std::size_t i = 0; i < FrameTimes::kept; ++i) times.add(i % 2 == 0 ? 1.0f : 3.0f);
    // The three first values are pushed out. Ones and threes are equally many when `kept` is even,
    // and the upper middle value, 3, is the median; an odd `kept` would give 1.
    EXPECT_EQ(times.count(), FrameTimes::kept);
    EXPECT_EQ(times.median(), 3.0f);
    times.add(50.0f);
    EXPECT_EQ(times.oldest_first()[FrameTimes::kept - 1], 50.0f);
    // Adding 50 pushed out the oldest value, a 1, so a 3 now comes first.
    EXPECT_EQ(times.oldest_first()[0], 3.0f);
}

} // namespace
} // namespace tovira::live
