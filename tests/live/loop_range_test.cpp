// How L, [ and ] set and end a loop, from where the transport stands.
#include "live/transport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tovira::live {
namespace {

using A = TransportAction;

// One action and the loop expected right after it; std::nullopt means that no loop is set.
struct LoopStep {
    std::int64_t at; // the frame sought first
    A action;
    std::optional<LoopRange> loop;
};

struct LoopCase {
    std::string name;
    std::vector<LoopStep> steps;
};

// Failures name the case, not its bytes.
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class LoopRules : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopRules, SetTheRange) {
    ManualClock real_time;
    Transport transport(60, 1, real_time);
    // All steps of a case act on one transport, so each meets the loop the step before left. That
    // is how a second LoopShot at frame 1000 ends the loop the first one set.
    for (const LoopStep& step : GetParam().steps) {
        transport.seek(step.at);
        transport.act(step.action);
        EXPECT_EQ(transport.loop(), step.loop) << "at frame " << step.at;
        // Setting or ending a loop does not move the present frame.
        EXPECT_EQ(transport.frame(), step.at);
    }
}

// Both ends belong to the loop: 900 to 1799 is 900 frames, 15 seconds at 60 fps, and 750 to 750 is
// a loop of one frame. A new side that would cross the other resets it: with 0 to 700 set, a start
// at 900 moves the end to 6300, the demo's last frame.
const std::vector<LoopCase> loop_cases{
    {"LLoopsThePresentShotAndEndsTheLoop",
     {{1000, A::LoopShot, LoopRange{900, 1799}},
      {1000, A::LoopShot, std::nullopt},
      {0, A::LoopShot, LoopRange{0, 899}},
      {0, A::LoopShot, std::nullopt},
      {6300, A::LoopShot, LoopRange{5100, 6300}}}},
    {"StartAloneRunsToTheEnd", {{700, A::LoopStart, LoopRange{700, 6300}}}},
    {"EndAloneRunsFromTheStart", {{700, A::LoopEnd, LoopRange{0, 700}}}},
    {"StartAndEndMoveTheirSide",
     {{700, A::LoopStart, LoopRange{700, 6300}},
      {800, A::LoopEnd, LoopRange{700, 800}},
      {750, A::LoopStart, LoopRange{750, 800}},
      {750, A::LoopEnd, LoopRange{750, 750}}}},
    {"AStartPastTheEndRunsToTheDemosEnd",
     {{700, A::LoopEnd, LoopRange{0, 700}}, {900, A::LoopStart, LoopRange{900, 6300}}}},
    {"AnEndBeforeTheStartRunsFromTheDemosStart",
     {{700, A::LoopStart, LoopRange{700, 6300}}, {600, A::LoopEnd, LoopRange{0, 600}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoopRules, ::testing::ValuesIn(loop_cases), [](const auto& param_info) { return param_info.param.name; });

} // namespace
} // namespace tovira::live
