// The bench's command line: the sizes it times and what it refuses.
#include "bench/bench_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovira::tools {
namespace {

// Runs argument lists through parse_bench_options and checks either the options it yields or the
// exact text of its refusal. This wrapper takes a vector so that the tests can write the arguments
// as a braced list.
Result<BenchOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_bench_options(arguments);
}

TEST(BenchOptionsTest, DefaultsToTwoSizesAndRepeatedSizesAddUp) {
    auto parsed = parse({});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().sizes, (std::vector<ImageSize>{{480, 270}, {1920, 1080}}));
    EXPECT_EQ(parsed.value().frames_per_shot, 5);
    // The first --size replaces the default pair instead of adding to it; later ones append in the
    // order given, even with another option between them.
    parsed = parse({"--size", "16x9", "--verbose", "--size", "32x18"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().sizes, (std::vector<ImageSize>{{16, 9}, {32, 18}}));
    EXPECT_TRUE(parsed.value().verbose);
    EXPECT_NE(bench_usage().find("(default 480x270 and 1920x1080)"), std::string::npos) << bench_usage();
}

TEST(BenchOptionsTest, Refusals) {
    // Both ends of the frame count's range are tried from outside, 0 and 10001. In the --json
    // --svg row the next option is not swallowed as a file name.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--frames-per-shot", "0"}, "--frames-per-shot takes a whole number from 1 to 10000, not '0'"},
        {{"--frames-per-shot", "10001"}, "--frames-per-shot takes a whole number from 1 to 10000, not '10001'"},
        {{"--size", "16"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '16'"},
        {{"--json", "a.json", "--json", "b.json"}, "--json is given twice"},
        {{"--json", "--svg", "b.svg"}, "--json needs a value"},
        {{"--compare"}, "--compare needs a value"},
        {{"--svg", "-"}, "--svg takes a file name, not '-'"},
        {{"--seed", "x"}, "--seed takes a whole number from 0 to 18446744073709551615, not 'x'"},
    };
    for (const auto& [arguments, message] : cases) {
        // The assertion comes first because error() is meant for a failed parse; it also ends the
        // loop at the first row wrongly accepted.
        auto parsed = parse(arguments);
        ASSERT_FALSE(parsed) << message;
        EXPECT_EQ(parsed.error(), message);
    }
}

} // namespace
} // namespace tovira::tools
