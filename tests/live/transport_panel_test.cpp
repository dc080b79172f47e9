// What the HUD's transport panel says, and what Shift+P exports and how its end is told.
#include "live/player_exports.h"
#include "live/transport_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovira::live {
namespace {

// The argument is a power of two, not a factor: -2 gives a quarter, 0 normal speed and 2 four
// times.
TEST(TransportPanel, SpeedsFromAQuarterToFourTimes) {
    const std::vector<std::string> shown{speed_text(-2), speed_text(-1), speed_text(0), speed_text(1), speed_text(2)};
    EXPECT_EQ(shown, (std::vector<std::string>{"0.25x", "0.5x", "1x", "2x", "4x"}));
}

TEST(TransportPanel, LinesForAPausedLoopAtHalfSizeWithAnExport) {
    ManualClock real_time;
    Transport transport(60, 1, real_time);
    transport.act(TransportAction::PlayPause);
    transport.act(TransportAction::Slower);
    transport.seek(897);
    transport.act(TransportAction::LoopStart);
    transport.seek(902);
    transport.act(TransportAction::LoopEnd);
    // The extras are the scale's divisor, the size drawn and the export's line, which is shown as
    // it stands. Frames 897 and 902 lie on either side of the boundary at 900, hence shot 1 to 2.
    const auto lines = transport_lines(transport, PanelExtras{2, {640, 360}, "exporting frames 897 to 902: 2 of 6"});
    EXPECT_EQ(lines, (std::vector<std::string>{"paused at 0.5x", "loop frames 897 to 902 (shot 1 to 2)",
                                               "scale 1/2, drawn at 640x360", "exporting frames 897 to 902: 2 of 6"}));
    // With a loop set, this action clears it instead of looping the present shot. The speed stays
    // at a half through the pause.
    transport.act(TransportAction::LoopShot);
    transport.act(TransportAction::PlayPause);
    // Default extras leave out the drawn size and the export line.
    EXPECT_EQ(transport_lines(transport, PanelExtras{}),
              (std::vector<std::string>{"playing at 0.5x", "no loop (L loops the shot)", "scale 1"}));
}

TEST(PlayerExports, ShiftPTakesTheLoopOrElseThePresentShot) {
    ManualClock real_time;
    Transport transport(60, 1, real_time);
    transport.seek(1000);
    // The range's end is exclusive: shot 2 shows frames 900 to 1799. For the last shot that makes
    // 6301, one past the demo's last frame.
    EXPECT_EQ(range_to_export(transport), (FrameRange{900, 1800}));
    transport.seek(6300);
    EXPECT_EQ(range_to_export(transport), (FrameRange{5100, 6301}));
    // The loop's end may be set before its start; the result is the same inclusive loop, 6290 to
    // 6300.
    transport.act(TransportAction::LoopEnd);
    transport.seek(6290);
    transport.act(TransportAction::LoopStart);
    EXPECT_EQ(range_to_export(transport), (FrameRange{6290, 6301}));
}

TEST(PlayerExports, EndsAreToldWithTheirFrames) {
    const std::filesystem::path captures = "demo/captures";
    // One frame gets the singular, and the text names the last frame, not the exclusive end.
    EXPECT_EQ(end_line({{1803, 1804}, ExportRun::State::Finished, 1, ""}, captures),
              "exported frame 1803 into " + captures.string());
    EXPECT_EQ(end_line({{1799, 1802}, ExportRun::State::Finished, 3, ""}, captures),
              "exported frames 1799 to 1801 into " + captures.string());
    // A stopped or failed export is told with its whole range; the count of 12 does not appear.
    EXPECT_EQ(end_line({{0, 900}, ExportRun::State::Stopped, 12, ""}, captures), "export of frames 0 to 899 stopped");
    EXPECT_EQ(end_line({{0, 900}, ExportRun::State::Failed, 0, "tovira-capture: no folder"}, captures),
              "export of frames 0 to 899 failed: tovira-capture: no folder");
}

} // namespace
} // namespace tovira::live
