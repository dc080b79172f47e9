// The fatal path: the text reaches standard error, then the notice; the process ends
// through the backend's hook, and at once when the hook returns.
#include "fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

namespace tovira {
namespace {

void notice_to_stderr(std::string_view text) {
    std::fprintf(stderr, "notice: %.*s\n", static_cast<int>(text.size()), text.data());
}

void end_reporting_status(int status) { std::fprintf(stderr, "end %d\n", status); }

TEST(FatalDeathTest, TheTextGoesToStandardErrorThenTheNotice) {
    EXPECT_EXIT(
        {
            set_failure_notice(&notice_to_stderr);
            fatal("it broke");
        },
        ::testing::ExitedWithCode(fatal_exit_status), "^it broke\nnotice: it broke\n$");
}

TEST(FatalDeathTest, AHookThatReturnsStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            set_process_end(&end_reporting_status);
            fatal("it broke");
            std::fputs("fatal returned\n", stderr);
        },
        ::testing::ExitedWithCode(fatal_exit_status), "^it broke\nend 101\n$");
}

} // namespace
} // namespace tovira
