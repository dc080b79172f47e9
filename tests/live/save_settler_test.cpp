/*
 * Checks when a changed shader folder is read and which reads become reports. A change puts the
 * read off until a quiet time has passed, due() tells whether that moment has come, and offer()
 * takes what was read and gives it back only if it differs from the last report. Times are passed
 * in, so nothing here sleeps.
 */
#include "save_settler.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

using namespace std::chrono_literals;

WatchResult files(std::string vertex, std::string fragment) { return WatchResult{std::move(vertex), std::move(fragment)}; }

WatchResult fragment_error(std::string message) {
    return WatchResult{std::string("v"), unreadable_shader_file(std::move(message))};
}

class SaveSettlerTest : public ::testing::Test {
  protected:
    // A new settler has a read due at once; this offer uses it up and makes v and f the last
    // report, so the tests see only their own changes.
    SaveSettlerTest() { EXPECT_TRUE(settler.offer(files("v", "f"))); }
    SaveSettler settler{50ms};
    const WatchClock::time_point t0 = WatchClock::now();
};

TEST_F(SaveSettlerTest, TheFirstReadIsDueAtOnce) {
    SaveSettler fresh{50ms};
    EXPECT_TRUE(fresh.due(t0));
    // Even empty files are reported, as there is no earlier report for them to equal.
    EXPECT_TRUE(fresh.offer(files("", "")));
    EXPECT_FALSE(fresh.due(t0 + 1h));
}

TEST_F(SaveSettlerTest, ReadsAQuietAfterTheLastChange) {
    settler.changed(t0);
    settler.changed(t0 + 30ms);
    // The change at 30 ms moved the read from 50 to 80 ms.
    EXPECT_FALSE(settler.due(t0 + 50ms));
    EXPECT_FALSE(settler.due(t0 + 79ms));
    EXPECT_TRUE(settler.due(t0 + 80ms));
    EXPECT_TRUE(settler.offer(files("v", "f2")));
    EXPECT_FALSE(settler.due(t0 + 1h));
}

TEST_F(SaveSettlerTest, AChangeNeverBringsAWaitingReadForward) {
    // The 250 ms come on top of the 50 ms quiet, so the read is due at 300. The change at 10 ms
    // would by itself give 60 and must not win.
    settler.changed(t0, 250ms);
    settler.changed(t0 + 10ms);
    EXPECT_FALSE(settler.due(t0 + 299ms));
    EXPECT_TRUE(settler.due(t0 + 300ms));
}

struct OfferCase {
    const char* name;
    WatchResult before; // reported last
    WatchResult read;
    bool reported;
};

class SettlerOffers : public ::testing::TestWithParam<OfferCase> {};

TEST_P(SettlerOffers, ReportOnlyWhatDiffersFromTheLastReport) {
    SaveSettler settler{50ms};
    ASSERT_TRUE(settler.offer(GetParam().before));
    const auto report = settler.offer(GetParam().read);
    ASSERT_EQ(report.has_value(), GetParam().reported);
    if (report) {
        EXPECT_TRUE(same_files(*report, GetParam().read));
    }
}

// Contents compare byte by byte, so a line ending counts. Errors compare by message: "gone" twice
// is silent, another message is news.
INSTANTIATE_TEST_SUITE_P(
    Reads, SettlerOffers,
    ::testing::Values(OfferCase{"same_bytes", files("v", "f"), files("v", "f"), false},
                      OfferCase{"fragment_changed", files("v", "f"), files("v", "f2"), true},
                      OfferCase{"vertex_changed", files("v", "f"), files("v2", "f"), true},
                      OfferCase{"line_ending_only", files("v", "f\n"), files("v", "f\r\n"), true},
                      OfferCase{"now_unreadable", files("v", "f"), fragment_error("gone"), true},
                      OfferCase{"still_unreadable", fragment_error("gone"), fragment_error("gone"), false},
                      OfferCase{"unreadable_otherwise", fragment_error("gone"), fragment_error("not UTF-8"), true},
                      OfferCase{"readable_again", fragment_error("gone"), files("v", "f"), true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace tovira::live
