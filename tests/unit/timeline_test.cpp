// The demo's timeline on a hand-set clock: shot boundaries, the controls, and what a frame moves.
#include "demo.h"

#include "loaf.h"
#include "random.h"
#include "shots.h"
#include "ticking_clock.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace tovira {
namespace {

// Drives the demo through its public fields with clocks the tests control. Most tests advance a
// manual clock, call update or a control such as pause or skip, and compare the shot counter, the
// elapsed times, the camera and the loaves. The first update starts shot 1, so tests that need a
// running shot call it before moving time. The last group uses a clock that ticks at each reading,
// which shows how often and in what order the demo reads the time.
Duration seconds(std::uint64_t whole, std::uint32_t milliseconds = 0) { return {whole, milliseconds * 1'000'000}; }

// The comparison is exact, so it suits loaves that did not move or that took the very same step.
// The size check comes first because the loop indexes both lists.
void expect_same_loaves(const std::vector<Loaf>& actual, const std::vector<Loaf>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].position, expected[i].position) << "loaf " << i;
        EXPECT_EQ(actual[i].velocity, expected[i].velocity) << "loaf " << i;
        EXPECT_EQ(actual[i].size_divisor, expected[i].size_divisor) << "loaf " << i;
    }
}

class Timeline : public ::testing::Test {
  protected:
    // Some time in 2020, in ticks since 1970.
    static constexpr WallTime start{15'800'000'000'000'000};

    // A frame `step` after the previous one, with no time spent inside it.
    void frame_after(Duration step) {
        clock.advance(step);
        demo.update();
    }

    // Shot k playing, at its time 0.
    void reach_shot(int k) {
        // This update starts shot 1, so only k - 1 skips are needed, and none for shot 1.
        demo.update();
        for (int i = 1; i < k; ++i) demo.skip_shot();
        // A skip starts a shot but the camera and target are worked out in a frame, so one more
        // update runs with the clock standing still.
        demo.update();
        ASSERT_EQ(demo.shot_counter, static_cast<std::uint32_t>(k));
    }

    // Members are built in the order they are declared. The demo takes the clock and the placed
    // loaves, so it has to come last.
    ManualClock clock{start};
    RandomGenerator generator{12345};
    Demo demo{clock, place_loaves(generator)};
};

TEST_F(Timeline, FirstFrameStartsShotOneInPlace) {
    const std::vector<Loaf> before = demo.loaves;
    frame_after(seconds(0, 400));
    EXPECT_EQ(demo.shot_counter, 1u);
    EXPECT_EQ(demo.shot_length, seconds(15));
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.shot_start, clock.now());
    // The time before the first frame counts toward the demo, not the shot.
    EXPECT_EQ(demo.demo_elapsed, seconds(0, 400));
    EXPECT_EQ(demo.camera, (Vec3{3.0f, 1.1f, 0.0f}));
    EXPECT_EQ(demo.target, (Vec3{3.0f, 0.8f, -100.0f}));
    // Starting the shot resets the base of the frame step, so the 400 ms before it do not make the
    // loaves fall.
    expect_same_loaves(demo.loaves, before);
}

TEST_F(Timeline, SkipBeforeTheFirstFrameStartsShotOneWithoutMovingTheDemoTime) {
    // With no shot running there is no remaining time to add, so the demo's start stays where it
    // was.
    demo.skip_shot();
    EXPECT_EQ(demo.shot_counter, 1u);
    EXPECT_EQ(demo.demo_start, start);
    EXPECT_EQ(demo.demo_elapsed, Duration{});
}

struct ShotStart {
    int shot;
    Vec3 camera;
    Vec3 target;
};

// Deriving from both the fixture and the parameter interface gives each row a fresh demo and
// clock.
class ShotsAtTimeZero : public Timeline, public ::testing::WithParamInterface<ShotStart> {};

TEST_P(ShotsAtTimeZero, CameraAndTargetOfTheFirstFrame) {
    reach_shot(GetParam().shot);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.camera, GetParam().camera);
    EXPECT_EQ(demo.target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotsAtTimeZero,
                         ::testing::Values(ShotStart{1, {3.0f, 1.1f, 0.0f}, {3.0f, 0.8f, -100.0f}},
                                           ShotStart{2, {0.0f, 1.5f, -2.0f}, {0.0f, 0.0f, -20.0f}},
                                           ShotStart{3, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                                           ShotStart{4, {-20.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                           ShotStart{5, {10.0f, 2.0f, -10.0f}, {-10.0f, 2.0f, -100.0f}},
                                           ShotStart{6, {3.0f, 0.9f, 0.0f}, {3.0f, 0.0f, -50.0f}}),
                         [](const auto& param_info) { return "shot" + std::to_string(param_info.param.shot); });

TEST_F(Timeline, ShotEndsWhenItsTimeEqualsItsLength) {
    demo.update();
    // This is one 100 ns tick short of 15 s. The next frame adds that tick and reaches the length
    // exactly, which already ends the shot.
    frame_after({14, 999'999'900});
    EXPECT_EQ(demo.shot_counter, 1u);
    frame_after({0, 100});
    EXPECT_EQ(demo.shot_counter, 2u);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.camera, (Vec3{0.0f, 1.5f, -2.0f}));
}

TEST_F(Timeline, LongStallCrossesOneBoundaryAndDropsTheExcess) {
    demo.update();
    const std::vector<Loaf> before = demo.loaves;
    // 100 s is longer than several shots together, but an update starts at most one. The 85 s
    // beyond shot 1's end are dropped from the shot time while the demo time keeps them.
    frame_after(seconds(100));
    EXPECT_EQ(demo.shot_counter, 2u);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.demo_elapsed, seconds(100));
    // The new shot's first step is measured from its start, not from the last frame.
    expect_same_loaves(demo.loaves, before);
    frame_after(seconds(1));
    EXPECT_EQ(demo.shot_counter, 2u);
    EXPECT_EQ(demo.shot_elapsed, seconds(1));
}

TEST_F(Timeline, HoldKeepsTheFixedTargetThroughTheShot) {
    demo.update();
    frame_after(seconds(7, 250));
    EXPECT_EQ(demo.target, (Vec3{3.0f, 0.8f, -100.0f}));
    // The expected value divides before it multiplies, because another order could round to a
    // different float and the comparison is exact.
    EXPECT_EQ(demo.camera.z, (7.25f / 15.0f) * -20.0f);
}

TEST_F(Timeline, PauseThenResumeContinuesTheShotButNotTheDemoTime) {
    demo.update();
    frame_after(seconds(3));
    std::vector<Loaf> expected = demo.loaves;
    demo.pause();
    // A second pause must change nothing.
    demo.pause();
    EXPECT_TRUE(demo.paused);
    EXPECT_EQ(demo.shot_elapsed, seconds(3));
    clock.advance(seconds(10));
    // Resuming sets the shot's start to now less the shot time reached, here 13 - 3 = 10 s after
    // the start. The frame at 13.1 s then reads 3.1 s. The demo's own start does not move, so its
    // time includes the pause.
    demo.resume();
    EXPECT_FALSE(demo.paused);
    frame_after(seconds(0, 100));
    EXPECT_EQ(demo.shot_elapsed, seconds(3, 100));
    EXPECT_EQ(demo.demo_elapsed, seconds(13, 100));
    // The loaves take one step over the whole pause.
    fall(expected, as_seconds(seconds(10, 100)));
    expect_same_loaves(demo.loaves, expected);
}

TEST_F(Timeline, ResumeWhilePlayingStepsTheShotClockBack) {
    demo.update();
    frame_after(seconds(3));
    clock.advance(seconds(0, 500));
    // The shot time is still the 3 s of the last frame, so the half second since then is taken
    // back from the shot but stays in the demo time.
    demo.resume();
    EXPECT_FALSE(demo.paused);
    EXPECT_EQ(demo.shot_start, clock.now() - seconds(3));
    demo.update();
    EXPECT_EQ(demo.shot_elapsed, seconds(3));
    EXPECT_EQ(demo.demo_elapsed, seconds(3, 500));
}

TEST_F(Timeline, RestartFortySecondsInReplaysTheShotWithOneLongStep) {
    demo.update();
    frame_after(seconds(15));
    frame_after(seconds(15));
    frame_after(seconds(10));
    ASSERT_EQ(demo.shot_counter, 3u);
    // Restarting moves the last frame back to the demo's start, so the next step covers all 40 s.
    // That is a fall of at least 200, which sends each loaf back to the top, as checked at the
    // end.
    demo.restart_shot();
    EXPECT_EQ(demo.shot_start, clock.now());
    EXPECT_EQ(demo.last_frame, demo.demo_start);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    demo.update();
    EXPECT_EQ(demo.shot_counter, 3u);
    EXPECT_EQ(demo.shot_length, seconds(15));
    EXPECT_EQ(demo.camera, (Vec3{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(demo.target, (Vec3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(demo.demo_elapsed, seconds(40));
    for (const Loaf& loaf : demo.loaves) {
        EXPECT_EQ(loaf.position.y, 15.0f);
        EXPECT_EQ(loaf.velocity, 0.0f);
    }
}

TEST_F(Timeline, SkipFiveSecondsIntoShotTwoMovesTheDemoTimeToTheShotsEnd) {
    demo.update();
    frame_after(seconds(15));
    frame_after(seconds(5));
    ASSERT_EQ(demo.shot_counter, 2u);
    const WallTime demo_start = demo.demo_start;
    // Shot 2 has 15 - 5 = 10 s left. The demo's start moves back by that much, taking the demo
    // time from 20 s to 30 s.
    demo.skip_shot();
    EXPECT_EQ(demo.demo_elapsed, seconds(30));
    EXPECT_EQ(demo.demo_start, demo_start - seconds(10));
    EXPECT_EQ(demo.shot_counter, 3u);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.shot_start, clock.now());
    EXPECT_EQ(demo.last_frame, clock.now());
    demo.update();
    // The clock has not moved, so reading 30 s again shows that the shifted start holds when the
    // time is measured afresh.
    EXPECT_EQ(demo.demo_elapsed, seconds(30));
    EXPECT_EQ(demo.camera, (Vec3{0.0f, 3.0f, 0.0f}));
}

struct TableStep {
    std::uint32_t counter;
    Duration length;
    PathFn camera_path;
    PathFn target_path;
    bool finished;
};

// The eight entries are the six shots, the end, and one that does nothing. Call 9 therefore sets
// up shot 1 again, while the finished flag, once set, is not cleared.
TEST_F(Timeline, SkipsRunThroughTheTableWithPeriodEight) {
    const std::vector<TableStep> steps{
        {1, seconds(15), shot1_camera, hold, false},
        {2, seconds(15), shot2_camera, shot2_target, false},
        {3, seconds(15), shot3_camera, shot3_target, false},
        {4, seconds(30), shot4_camera, shot4_target, false},
        {5, seconds(10), shot5_camera, shot5_target, false},
        {6, seconds(20), shot6_camera, hold, false},
        {7, seconds(20), shot6_camera, hold, true}, // the end leaves shot 6 in place
        {8, seconds(20), shot6_camera, hold, true}, // nothing
        {9, seconds(15), shot1_camera, hold, true}, // over again; finished stays
        {10, seconds(15), shot2_camera, shot2_target, true},
    };
    for (const TableStep& step : steps) {
        demo.skip_shot();
        SCOPED_TRACE("call " + std::to_string(step.counter));
        EXPECT_EQ(demo.shot_counter, step.counter);
        EXPECT_EQ(demo.shot_length, step.length);
        EXPECT_EQ(demo.camera_path, step.camera_path);
        EXPECT_EQ(demo.target_path, step.target_path);
        EXPECT_EQ(demo.finished, step.finished);
    }
    // Ten calls were made above, so six more reach 16, the second pass over the entry that does
    // nothing. Call 17 begins the third pass.
    for (int i = 0; i < 6; ++i) demo.skip_shot();
    EXPECT_EQ(demo.shot_counter, 16u);
    demo.skip_shot();
    EXPECT_EQ(demo.camera_path, &shot1_camera);
}

TEST_F(Timeline, LastShotEndingInAFrameStillCompletesTheFrame) {
    reach_shot(6);
    const std::vector<Loaf> before = demo.loaves;
    // At 20.5 s the shot has passed its 20 s, so the end entry runs. It starts no new shot, so the
    // shot time is not reset and the camera and the loaves still use the full 20.5 s.
    frame_after(seconds(20, 500));
    EXPECT_TRUE(demo.finished);
    EXPECT_EQ(demo.shot_counter, 7u);
    EXPECT_EQ(demo.shot_elapsed, seconds(20, 500));
    EXPECT_EQ(demo.camera, shot6_camera({}, 20.5f));
    EXPECT_EQ(demo.last_frame, clock.now());
    std::vector<Loaf> expected = before;
    fall(expected, 20.5f);
    expect_same_loaves(demo.loaves, expected);
}

TEST_F(Timeline, SkipAfterTheEndWithTheShotTimePastItsLengthTreatsTheRestAsZero) {
    for (int i = 0; i < 7; ++i) demo.skip_shot();
    ASSERT_TRUE(demo.finished);
    frame_after(seconds(30)); // lands on the entry that changes nothing
    ASSERT_EQ(demo.shot_counter, 8u);
    ASSERT_GT(demo.shot_elapsed, demo.shot_length);
    const WallTime demo_start = demo.demo_start;
    const Duration demo_elapsed = demo.demo_elapsed;
    // The shot time is 30 s against a length of 20 s. The remainder must come out as zero, as a
    // negative one would move the demo's start forward.
    demo.skip_shot();
    EXPECT_EQ(demo.demo_start, demo_start);
    EXPECT_EQ(demo.demo_elapsed, demo_elapsed);
    EXPECT_EQ(demo.shot_counter, 9u);
}

TEST_F(Timeline, ClockSetBackGivesZeroTimesAndStillLoaves) {
    demo.update();
    frame_after(seconds(5));
    const std::vector<Loaf> before = demo.loaves;
    // Now lies before the shot's start, the demo's start and the last frame, so all three
    // differences saturate to zero. The last frame still takes the earlier reading, and later
    // steps are measured from there.
    clock.set(start - seconds(60));
    demo.update();
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    EXPECT_EQ(demo.demo_elapsed, Duration{});
    EXPECT_EQ(demo.shot_counter, 1u);
    expect_same_loaves(demo.loaves, before);
    EXPECT_EQ(demo.last_frame, clock.now());
}

TEST_F(Timeline, ControlsWhilePausedChangeTheClockButKeepThePause) {
    demo.update();
    frame_after(seconds(4));
    demo.pause();
    demo.restart_shot();
    EXPECT_TRUE(demo.paused);
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    // The restart put the shot time back to zero, so the skip adds the full 15 s to the 4 s
    // already shown, giving 19.
    demo.skip_shot();
    EXPECT_TRUE(demo.paused);
    EXPECT_EQ(demo.shot_counter, 2u);
    EXPECT_EQ(demo.demo_elapsed, seconds(19));
}

// Every reading of this clock is one tick after the one before, so each field shows
// which reading it took.
class TimelineReadings : public ::testing::Test {
  protected:
    static constexpr WallTime start{15'800'000'000'000'000};

    // One tick is 100 ns, so a gap between two readings can be written as the difference of their
    // numbers.
    static Duration ticks(std::uint32_t n) { return Duration{0, 100 * n}; }

    test::TickingClock clock{start};
    RandomGenerator generator{12345};
    Demo demo{clock, place_loaves(generator)};
};

// Readings are numbered from 1, and the first is the starting point itself. One reading shared by
// the three fields keeps them equal; separate readings would set them a tick apart.
TEST_F(TimelineReadings, ConstructionReadsTheClockOnceForAllThreePoints) {
    EXPECT_EQ(clock.readings(), 1);
    EXPECT_EQ(demo.demo_start, start);
    EXPECT_EQ(demo.last_frame, start);
    EXPECT_EQ(demo.shot_start, start);
}

TEST_F(TimelineReadings, ShotStartReadsTheFrameBaseThenTheShotStart) {
    // Construction took reading 1, so the start of a shot takes 2 and 3, leaving the frame base
    // one tick before the shot's start.
    demo.start_shot(15.0f);
    ASSERT_EQ(clock.readings(), 3);
    EXPECT_EQ(demo.last_frame, clock.reading(2));
    EXPECT_EQ(demo.shot_start, clock.reading(3));
}

// The frame that starts shot 1, then one inside it.
TEST_F(TimelineReadings, FrameMeasuresTheShotThenTheDemoAndEndsWithAFreshReading) {
    demo.update();
    // 2 and 3 measure, 4 and 5 start the shot, 6 measures the step, 7 ends the frame.
    ASSERT_EQ(clock.readings(), 7);
    EXPECT_EQ(demo.shot_counter, 1u);
    EXPECT_EQ(demo.shot_start, clock.reading(5));
    EXPECT_EQ(demo.shot_elapsed, Duration{});
    // The demo time was measured by reading 3 against reading 1. The shot time from reading 2 is
    // gone, since starting the shot set it to zero.
    EXPECT_EQ(demo.demo_elapsed, ticks(2));
    EXPECT_EQ(demo.last_frame, clock.reading(7));

    demo.update();
    // No shot starts in this frame, so it takes four readings, not six: 8 for the shot, 9 for the
    // demo, 10 for the step and 11 to close the frame.
    ASSERT_EQ(clock.readings(), 11);
    EXPECT_EQ(demo.shot_elapsed, ticks(8 - 5));
    EXPECT_EQ(demo.demo_elapsed, ticks(9 - 1));
    EXPECT_EQ(demo.last_frame, clock.reading(11));
}

struct ControlReadings {
    const char* name;
    // Member function pointers convert to this type, with the demo passed as the object to call
    // them on.
    std::function<void(Demo&)> control;
    std::int64_t readings;
};

class ControlsReadTheClock : public TimelineReadings, public ::testing::WithParamInterface<ControlReadings> {};

TEST_P(ControlsReadTheClock, AsOftenAsTheyNeed) {
    demo.update();
    // Counting from here leaves out the readings of construction and of the first frame.
    const std::int64_t before = clock.readings();
    GetParam().control(demo);
    EXPECT_EQ(clock.readings() - before, GetParam().readings);
}

// Pausing keeps the times of the last frame and needs no reading. Resuming and restarting each
// read once to place the shot's start, and skipping takes the two readings that starting a shot
// needs.
INSTANTIATE_TEST_SUITE_P(Controls, ControlsReadTheClock,
                         ::testing::Values(ControlReadings{"pause", &Demo::pause, 0},
                                           ControlReadings{"resume", &Demo::resume, 1},
                                           ControlReadings{"restart_shot", &Demo::restart_shot, 1},
                                           ControlReadings{"skip_shot", &Demo::skip_shot, 2}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace tovira
