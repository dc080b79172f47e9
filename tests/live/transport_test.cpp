// The transport as a maker drives it, checked move by move: the frame it shows, whether
// it is paused, and that frame's state against the capture's frame of that index.
#include "capture_frames.h"
#include "live/transport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tovira::live {
namespace {

using A = TransportAction;

// One thing done to the transport or its clock. Kinds that ignore the action carry PlayPause as a
// filler, which make() never passes on.
struct Move {
    enum Kind { Act, Shot, Seek, Wait, Rebuild } kind;
    A action = A::PlayPause;
    std::int64_t value = 0; // the shot, the frame, or milliseconds of real time
};

Move act(A action) { return {Move::Act, action}; }
Move shot(int number) { return {Move::Shot, A::PlayPause, number}; }
Move seek(std::int64_t frame) { return {Move::Seek, A::PlayPause, frame}; }
Move wait_ms(std::int64_t ms) { return {Move::Wait, A::PlayPause, ms}; }
// A program swapped in after a 700 ms build: nothing reaches the transport but the time.
Move rebuild() { return {Move::Rebuild, A::PlayPause, 700}; }

// A move and what must hold once the frame after it has begun. Steps build on each other, so a
// case reads as one session.
struct Step {
    Move move;
    std::int64_t frame;
    bool paused;
};

struct TransportCase {
    std::string name;
    std::vector<Step> steps;
};

const bool P = true;  // paused after the move
const bool R = false; // running

// Carries out one move and then begins one frame, as the player's loop would. However long a wait
// is, it is taken in a single frame.
void make(Transport& transport, ManualClock& real_time, const Move& move) {
    switch (move.kind) {
    // PreviousShot goes to the start of the shot before the present one, not of the present one:
    // from 2000, in shot 3, it lands on 900. NextShot in the last shot goes to the final frame,
    // 6300.
    case Move::Act: transport.act(move.action); break;
    // Jumps and seeks leave the pause as it was, while stepping by a frame or a second pauses.
    case Move::Shot: transport.go_to_shot(static_cast<int>(move.value)); break;
    // A seek beyond a loop does not drop it. With shot 1 looped, play from 6300 runs off the end
    // to 0 and is then caught: 15034 ms are 902 frames, and 902 less the loop's 900 leaves frame
    // 2.
    case Move::Seek: transport.seek(move.value); break;
    case Move::Wait:
    // A rebuild is nothing but elapsed time: running from 1800, 700 ms at 60 fps add 42 frames and
    // show 1842, while a paused transport stays put.
    case Move::Rebuild:
        // Splits milliseconds into seconds and nanoseconds: 15034 becomes 15 s and 34,000,000 ns.
        real_time.advance(Duration{static_cast<std::uint64_t>(move.value / 1000),
                                   static_cast<std::uint32_t>(move.value % 1000) * 1'000'000u});
        break;
    }
    transport.begin_frame();
}

// Failures name the case, not its bytes.
void PrintTo(const TransportCase& c, std::ostream* out) { *out << c.name; }

class TransportCases : public ::testing::TestWithParam<TransportCase> {};

TEST_P(TransportCases, ShowsTheCapturesFrame) {
    // The clock starts away from zero, so frame 0 comes first only if time is counted from the
    // transport's making.
    ManualClock real_time(WallTime{5'000'000});
    Transport transport(60, 1, real_time);
    const auto& capture = test::capture_frames(60, 1);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("move " + std::to_string(i + 1));
        make(transport, real_time, step.move);
        // Stops the case here, since each later step starts from this frame.
        ASSERT_EQ(transport.frame(), step.frame);
        EXPECT_EQ(transport.paused(), step.paused);
        // The state must match bit for bit however the frame was reached, so seeking or stepping
        // back has to give what playing forward gives.
        ASSERT_EQ(test::frame_bits(transport.demo()), capture[static_cast<std::size_t>(step.frame)]);
    }
}

// Each case starts running at frame 0 and normal speed. A frame lasts 16.67 ms: after resuming at
// 61, 16 ms still show 61, one more shows 62, and 983 more complete the second at 121. Speed stops
// at its limits: at four times, 500 ms add 120 frames; five Slower then end at a quarter, where a
// second adds 15. Steps wrap inside a loop too: in 5100 to 6300, a second forward from 6300 gives
// 5159.
const std::vector<TransportCase> transport_cases{
    {"StepsPauseAndStopAtTheStart",
     {{act(A::StepForward), 1, P},
      {act(A::StepForward), 2, P},
      {act(A::StepForward), 3, P},
      {wait_ms(1000), 3, P},
      {act(A::StepBack), 2, P},
      {act(A::SecondForward), 62, P},
      {act(A::SecondBack), 2, P},
      {act(A::StepBack), 1, P},
      {act(A::StepBack), 0, P},
      {act(A::StepBack), 0, P},
      {act(A::SecondBack), 0, P}}},
    {"PlaysInRealTimeFromTheLastStep",
     {{wait_ms(1000), 60, R},
      {act(A::StepForward), 61, P},
      {act(A::PlayPause), 61, R},
      {wait_ms(16), 61, R},
      {wait_ms(1), 62, R},
      {wait_ms(983), 121, R}}},
    {"JumpsToEachShotAndKeepsPlaying",
     {{shot(3), 1800, R},
      {wait_ms(500), 1830, R},
      {shot(1), 0, R},
      {shot(2), 900, R},
      {shot(4), 2700, R},
      {shot(5), 4500, R},
      {shot(6), 5100, R},
      {wait_ms(1000), 5160, R},
      {act(A::Home), 0, R}}},
    {"ShotKeysWalkTheShotsWhilePaused",
     {{act(A::PlayPause), 0, P},
      {act(A::NextShot), 900, P},
      {act(A::NextShot), 1800, P},
      {act(A::NextShot), 2700, P},
      {act(A::NextShot), 4500, P},
      {act(A::NextShot), 5100, P},
      {act(A::NextShot), 6300, P},
      {act(A::PreviousShot), 4500, P},
      {seek(2000), 2000, P},
      {act(A::PreviousShot), 900, P},
      {act(A::PreviousShot), 0, P},
      {act(A::PreviousShot), 0, P},
      {wait_ms(1000), 0, P}}},
    {"LoopsTheLastShotAtTheDemosEnd",
     {{shot(6), 5100, R},
      {act(A::LoopShot), 5100, R},
      {seek(6299), 6299, R},
      {wait_ms(17), 6300, R},
      {wait_ms(17), 5100, R},
      {wait_ms(17), 5101, R},
      {seek(6299), 6299, R},
      {act(A::StepForward), 6300, P},
      {act(A::StepForward), 5100, P},
      {act(A::StepBack), 6300, P},
      {act(A::SecondForward), 5159, P}}},
    {"LoopsAcrossAShotBoundary",
     {{act(A::PlayPause), 0, P},
      {seek(897), 897, P},
      {act(A::LoopStart), 897, P},
      {seek(902), 902, P},
      {act(A::LoopEnd), 902, P},
      {act(A::StepForward), 897, P},
      {act(A::StepForward), 898, P},
      {act(A::StepForward), 899, P},
      {act(A::StepForward), 900, P},
      {act(A::StepForward), 901, P},
      {act(A::StepForward), 902, P},
      {act(A::StepForward), 897, P},
      {act(A::StepBack), 902, P},
      {act(A::PlayPause), 902, R},
      {wait_ms(17), 897, R},
      {wait_ms(51), 900, R},
      {wait_ms(51), 897, R}}},
    {"SpeedHalvesAndDoublesWithinItsLimits",
     {{act(A::Faster), 0, R},
      {wait_ms(1000), 120, R},
      {act(A::Faster), 120, R},
      {act(A::Faster), 120, R},
      {wait_ms(500), 240, R},
      {act(A::Slower), 240, R},
      {act(A::Slower), 240, R},
      {act(A::Slower), 240, R},
      {act(A::Slower), 240, R},
      {act(A::Slower), 240, R},
      {wait_ms(1000), 255, R},
      {act(A::PlayPause), 255, P},
      {act(A::Faster), 255, P},
      {wait_ms(1000), 255, P},
      {act(A::PlayPause), 255, R},
      {wait_ms(1000), 285, R}}},
    {"PauseHoldsThroughARebuild",
     {{wait_ms(1000), 60, R},
      {act(A::PlayPause), 60, P},
      {rebuild(), 60, P},
      {act(A::StepForward), 61, P},
      {rebuild(), 61, P},
      {shot(3), 1800, P},
      {rebuild(), 1800, P},
      {act(A::PlayPause), 1800, R},
      {rebuild(), 1842, R}}},
    {"TheWholeDemoStartsOverWithoutALoop",
     {{seek(6299), 6299, R}, {wait_ms(17), 6300, R}, {wait_ms(17), 0, R}, {wait_ms(17), 1, R}}},
    {"PlaysPastALoopItStartsBeyond",
     {{act(A::LoopShot), 0, R},
      {seek(3000), 3000, R},
      {wait_ms(1000), 3060, R},
      {seek(6300), 6300, R},
      {wait_ms(17), 0, R},
      {wait_ms(15034), 2, R}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransportCases, ::testing::ValuesIn(transport_cases),
                         [](const auto& param_info) { return param_info.param.name; });

} // namespace
} // namespace tovira::live
