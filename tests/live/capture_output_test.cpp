// The capture's standard error as the exporter reads it, in whatever pieces the pipe
// gives: the count of frames written, and what else it said.
#include "live/capture_output.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

constexpr std::string_view said = "tovira-capture: seed 7\n"
                                  "frame 1/3\n"
                                  "frame 2/3\r\n"
                                  "tovira-capture: cannot write captures/frame_000002.png: No space left on device\n"
                                  "frame 3/3 and more\n"
                                  "frame 3/3\n";

TEST(CaptureOutputTest, AnyCutGivesTheSameCountAndMessages) {
    for (std::size_t cut = 0; cut <= said.size(); ++cut) {
        CaptureOutput output;
        output.add(said.substr(0, cut));
        output.add(said.substr(cut));
        EXPECT_EQ(output.frames_written(), 3) << "cut at " << cut;
        EXPECT_EQ(output.messages(), "tovira-capture: cannot write captures/frame_000002.png: No space left on device\n"
                                     "frame 3/3 and more\n")
            << "cut at " << cut;
    }
}

TEST(CaptureOutputTest, AnUnfinishedLineCountsOnlyOnceEnded) {
    CaptureOutput output;
    output.add("frame 1/2\nframe 2/");
    EXPECT_EQ(output.frames_written(), 1);
    output.add("2\ntovira-capture: stopped");
    EXPECT_EQ(output.frames_written(), 2);
    EXPECT_EQ(output.messages(), "");
    EXPECT_EQ(output.messages_so_far(), "tovira-capture: stopped\n");
}

} // namespace
} // namespace tovira::live
