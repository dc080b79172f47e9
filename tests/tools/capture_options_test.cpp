// The capture tool's command line: what it accepts, how ranges become frames, what it refuses.
#include "bench/bench_options.h"
#include "capture/capture_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovira::tools {
namespace {

// Runs argument lists through the capture parser and compares either the settled options or the
// exact refusal. This helper takes a vector so that tests can write a braced list; the views in it
// point at string literals, which outlive the call. Single tests cover defaults, flags and size
// limits, while two parameterized suites, one for ranges and one for refusals, run one test per
// table row. A result is asserted to hold a value before value() is read, and to hold none before
// a refusal is compared.
Result<CaptureOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_capture_options(arguments);
}

TEST(CaptureOptionsTest, DefaultsToTheWholeRunAt1080p60) {
    auto parsed = parse({"--y4m", "-"});
    // The streamed error() is evaluated only when the assertion fails, which is when there is an
    // error to read.
    ASSERT_TRUE(parsed) << parsed.error();
    const CaptureOptions& options = parsed.value();
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_EQ(options.fps, 60);
    EXPECT_EQ(options.first_frame, 0);
    // The end is exclusive. The demo lasts 105 seconds and the frame at its very end counts: 105 *
    // 60 = 6300 is the last frame, so the end is 6301.
    EXPECT_EQ(options.end_frame, 6301);
    EXPECT_EQ(options.y4m_path, "-");
    EXPECT_EQ(options.progress, Progress::Auto);
}

TEST(CaptureOptionsTest, HelpStopsAtOnceAndListsEveryOption) {
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--help"}, {"--png", "d", "-h", "--colour"}}) {
        // The first list names no output and the second has an unknown option after -h. Both would
        // be refused otherwise, so help has to end the parsing where it stands and skip the checks
        // that come after the last argument.
        auto parsed = parse(arguments);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_TRUE(parsed.value().help);
    }
    const std::string usage = capture_usage();
    // The line break and two spaces before each name, and the space after its value, tie the match
    // to an option's own line. Without them "--png" would also be found in "--png-compression",
    // and a mention in running text would do.
    for (const char* line : {"\n  --png FOLDER ", "\n  --y4m FILE ", "\n  --null ", "\n  --print-range ", "\n  --png-compression fast|small ", "\n  --supersample N ", "\n  --jobs N ", "\n  --from-frame N ",
                             "\n  --to-frame N ", "(default 1920x1080)", "\n  --quiet ", "\n  --help ", "tail -n +2"}) {
        EXPECT_NE(usage.find(line), std::string::npos) << line << " in\n" << usage;
    }
}

// Both tools take the same option; the built-in texts unless it is given.
TEST(CaptureOptionsTest, ShadersFolderIsKeptAsGiven) {
    auto parsed = parse({"--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().shaders_folder, "");
    parsed = parse({"--shaders", "my shaders/", "--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    // The space and the trailing slash come back untouched: the parser does not tidy the path.
    EXPECT_EQ(parsed.value().shaders_folder, "my shaders/");
    auto bench = parse_bench_options(std::vector<std::string_view>{"--shaders", "s", "--compare", "s/port.glsl"});
    ASSERT_TRUE(bench) << bench.error();
    EXPECT_EQ(bench.value().shaders_folder, "s");
    // The folder and the file to compare with are separate settings; naming a file inside the
    // folder changes neither.
    EXPECT_EQ(bench.value().compare_with, "s/port.glsl");
    for (const std::string& usage : {capture_usage(), bench_usage()}) {
        EXPECT_NE(usage.find("\n  --shaders DIR "), std::string::npos) << usage;
    }
}

TEST(CaptureOptionsTest, PngCompressionIsFastUnlessSmallIsAsked) {
    auto parsed = parse({"--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().png_compression, PngCompression::Fast);
    // Here the compression comes before --png, and in the next list after it. Whether it applies
    // can therefore be judged only once all arguments are read, not when the option is met.
    parsed = parse({"--png-compression", "small", "--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().png_compression, PngCompression::Small);
    parsed = parse({"--png", "d", "--png-compression", "fast"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().png_compression, PngCompression::Fast);
}

TEST(CaptureOptionsTest, SupersampleUpToTheLargestFrame) {
    auto parsed = parse({"--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().supersample, 1);
    // Exactly at the limit: 4096 * 4 = 16384 a side, which is still accepted. The refusal table
    // below has the next step, 8193 * 2 = 16386.
    parsed = parse({"--null", "--supersample", "4", "--size", "4096x2048"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().supersample, 4);
    // The width stays the size asked for; the factor is kept beside it and not multiplied in.
    EXPECT_EQ(parsed.value().width, 4096);
}

// The run asks the same of the GL it gets, whose limit may be lower.
TEST(CaptureOptionsTest, FramesLargerThanAGlDrawsAreRefusedWithTheirSize) {
    auto parsed = parse({"--y4m", "-", "--size", "3000x1000", "--supersample", "3"});
    // 9000x3000 is within the parser's own limit of 16384, so parsing succeeds and only the lower
    // limits passed below can refuse it.
    ASSERT_TRUE(parsed) << parsed.error();
    // A side equal to the limit is allowed: 3000 * 3 = 9000 against 9000. No refusal is nullopt,
    // not an empty message.
    EXPECT_EQ(frame_size_refusal(parsed.value(), 9000, "this GL's"), std::nullopt);
    // The message names both options, as either could be lowered, and gives the rendered size. The
    // last argument is put in front of "limit", so the caller chooses whose limit is named.
    EXPECT_EQ(frame_size_refusal(parsed.value(), 8192, "this GL's"),
              "--supersample 3 renders --size 3000x1000 as 9000x3000 frames, larger than this GL's limit of 8192 a side");
    // Now the height is the side that is too large, and without supersampling the message leaves
    // the factor and the rendered size out.
    parsed = parse({"--y4m", "-", "--size", "1000x9000"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(frame_size_refusal(parsed.value(), 8192, "this GL's"),
              "--size 1000x9000 is larger than this GL's limit of 8192 a side");
}

TEST(CaptureOptionsTest, VersionNeedsNoOutput) {
    // An ordinary run without an output is refused, so the version request has to be settled
    // before outputs are counted.
    auto parsed = parse({"--version"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(parsed.value().version);
    EXPECT_FALSE(parsed.value().help);
}

TEST(CaptureOptionsTest, ProgressFlagsTakeNoValue) {
    auto parsed = parse({"--quiet", "--png", "d"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().progress, Progress::Never);
    // Shows that --quiet did not take the next argument as its value: --png is still read as an
    // option, with its own folder.
    EXPECT_EQ(parsed.value().png_folder, "d");
    parsed = parse({"--progress", "--y4m", "-"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().progress, Progress::Always);
    parsed = parse({"--progress-lines", "--null"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().progress, Progress::Lines);
}

// One row of the range table. `arguments` leaves out the output, which the test adds; `first` is
// the first frame and `end` the one after the last. `name` becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores only.
struct RangeCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::int64_t first;
    std::int64_t end;
};

// Carries no state of its own; it exists to give the tests below GetParam() and a suite to
// instantiate.
class CaptureRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CaptureRange, BecomesFrameNumbers) {
    // A copy, because GetParam() returns a const reference and the output is still to be added.
    // Without an output the parser would refuse the list before its range could be looked at.
    std::vector<std::string_view> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--png", "out"});
    auto parsed = parse(arguments);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().first_frame, GetParam().first);
    EXPECT_EQ(parsed.value().end_frame, GetParam().end);
}

// Seconds become frames by multiplying with the rate and rounding up: 0.01 s at 60 fps is 0.6, so
// frame 1, and two frames from there end at 3. At 30 fps, 0.1 to 0.2 s is frames 3 to 6, with 6
// left out. A count is added to the first frame: 105 s is frame 6300, and one frame ends at 6301.
// That is also the largest --to-frame, since it names the frame after the last. Seconds and frame
// numbers may be mixed: --from 1 is frame 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureRange,
    ::testing::Values(RangeCase{"from_to", {"--from", "10", "--to", "20"}, 600, 1200},
                      RangeCase{"decimal_seconds", {"--from", "0.1", "--to", "0.2", "--fps", "30"}, 3, 6},
                      RangeCase{"between_frames_rounds_up", {"--from", "0.01", "--frames", "2"}, 1, 3},
                      RangeCase{"frames_from_start", {"--frames", "5", "--fps", "24"}, 0, 5},
                      RangeCase{"last_frame_only", {"--from", "105", "--frames", "1"}, 6300, 6301},
                      RangeCase{"frame_numbers", {"--from-frame", "7", "--to-frame", "19", "--fps", "24"}, 7, 19},
                      RangeCase{"frame_number_and_count", {"--from-frame", "899", "--frames", "2"}, 899, 901},
                      RangeCase{"seconds_then_frame_number", {"--from", "1", "--to-frame", "61"}, 60, 61},
                      RangeCase{"to_frame_past_the_last", {"--from-frame", "6300", "--to-frame", "6301"}, 6300, 6301}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// What the farm reads to cut its chunks: the range as settled, the defaults filled in.
TEST(CaptureOptionsTest, PrintRangeSaysTheSettledRange) {
    // Each text is the first frame, a space, the exclusive end and a line break, and nothing else.
    // Without a range the end follows the rate: at 1000 fps it is 105 * 1000 + 1 = 105001.
    // Fractions must come out whole where the product is whole: 14.6 s at 10 fps is frame 146, not
    // 147 through a rounding error. Options that do not touch the range, such as the seed and the
    // size, leave the text alone.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--print-range"}, "0 6301\n"},
        {{"--print-range", "--fps", "10", "--from", "14.6", "--to", "15.5"}, "146 155\n"},
        {{"--seed", "3", "--size", "64x36", "--from-frame", "6300", "--print-range"}, "6300 6301\n"},
        {{"--print-range", "--fps", "1000", "--from", "100"}, "100000 105001\n"},
    };
    for (const auto& [arguments, text] : cases) {
        auto parsed = parse(arguments);
        ASSERT_TRUE(parsed) << parsed.error();
        // The flag itself counts as the one output, which is why none of these lists names
        // another.
        EXPECT_TRUE(parsed.value().print_range);
        EXPECT_EQ(range_text(parsed.value()), text);
    }
}

// One row of the refusal table: a list of arguments and the whole message it has to produce. As
// above, `name` ends up in the test's name and must be unique.
struct RefusedCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string message;
};

class CaptureRefused : public ::testing::TestWithParam<RefusedCase> {};

// Unlike the range test, this one passes the arguments on unchanged. A row meant to reach a later
// check needs a valid output of its own, or it would be refused for the missing output instead.
TEST_P(CaptureRefused, SaysWhy) {
    auto parsed = parse(GetParam().arguments);
    // Fatal, so that error() is not read from a result that holds options.
    ASSERT_FALSE(parsed);
    // The full text is compared, so rewording a message means changing its rows. Values are quoted
    // as typed, even those too large for any integer type, such as 99999999999999999999; the
    // message cannot be built from a parsed number.
    EXPECT_EQ(parsed.error(), GetParam().message);
}

// An argument starting with two dashes is not taken as a value, so "--y4m --quiet" lacks one,
// while "-1" is taken and then refused by its range. Huge numbers get the same answer as slightly
// large ones: 9223372036854775807 is the largest 64-bit signed value, so adding a first frame to
// it would overflow. Ends are checked to the frame: 2 frames from 105 s would end at 6302, past
// 6301. At 10 fps both 1.001 and 1.002 s round up to frame 11, so that range is in order yet
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureRefused,
    ::testing::Values(
        RefusedCase{"unknown_option", {"--png", "d", "--colour", "red"}, "unknown option: --colour"},
        RefusedCase{"unknown_last_option", {"--png", "d", "--colour"}, "unknown option: --colour"},
        RefusedCase{"missing_value", {"--png", "d", "--fps"}, "--fps needs a value"},
        RefusedCase{"value_swallowing_an_option", {"--y4m", "--quiet"}, "--y4m needs a value"},
        RefusedCase{"value_swallowing_a_later_option", {"--png", "--fps", "30"}, "--png needs a value"},
        RefusedCase{"repeated_option", {"--png", "d", "--fps", "30", "--fps", "24"}, "--fps is given twice"},
        RefusedCase{"repeated_output", {"--png", "d", "--png", "e"}, "--png is given twice"},
        RefusedCase{"repeated_flag", {"--png", "d", "--quiet", "--quiet"}, "--quiet is given twice"},
        RefusedCase{"progress_and_quiet", {"--png", "d", "--quiet", "--progress"}, "give --progress or --quiet, not both"},
        RefusedCase{"png_to_standard_output", {"--png", "-"}, "--png takes a folder name, not '-'"},
        RefusedCase{"empty_png_folder", {"--png", ""}, "--png takes a folder name, not ''"},
        RefusedCase{"progress_lines_and_quiet", {"--png", "d", "--progress-lines", "--quiet"},
                    "give --progress-lines alone, without --progress or --quiet"},
        RefusedCase{"progress_lines_and_progress", {"--png", "d", "--progress", "--progress-lines"},
                    "give --progress-lines alone, without --progress or --quiet"},
        RefusedCase{"empty_shaders_folder", {"--png", "d", "--shaders", ""}, "--shaders takes a folder name, not ''"},
        RefusedCase{"shaders_swallowing_an_option", {"--png", "d", "--shaders", "--quiet"}, "--shaders needs a value"},
        RefusedCase{"empty_y4m_file", {"--y4m", ""}, "--y4m takes a file name or -, not ''"},
        RefusedCase{"flag_with_a_value", {"--png", "d", "--quiet", "yes"}, "unexpected argument: yes"},
        RefusedCase{"stray_argument", {"--png", "d", "extra"}, "unexpected argument: extra"},
        RefusedCase{"no_output", {"--fps", "30"}, "give exactly one output: --png FOLDER, --y4m FILE, --null or --print-range"},
        RefusedCase{"two_outputs", {"--png", "d", "--y4m", "-"}, "give exactly one output: --png FOLDER, --y4m FILE, --null or --print-range"},
        RefusedCase{"null_and_a_file", {"--null", "--y4m", "-"}, "give exactly one output: --png FOLDER, --y4m FILE, --null or --print-range"},
        RefusedCase{"unknown_compression", {"--png", "d", "--png-compression", "best"},
                    "--png-compression takes fast or small, not 'best'"},
        RefusedCase{"compression_for_y4m", {"--y4m", "-", "--png-compression", "small"}, "--png-compression applies only to --png"},
        RefusedCase{"compression_for_the_range", {"--print-range", "--png-compression", "fast"},
                    "--png-compression applies only to --png"},
        RefusedCase{"no_supersample", {"--png", "d", "--supersample", "0"}, "--supersample takes a whole number from 1 to 4, not '0'"},
        RefusedCase{"too_much_supersample", {"--png", "d", "--supersample", "5"}, "--supersample takes a whole number from 1 to 4, not '5'"},
        RefusedCase{"fractional_supersample", {"--png", "d", "--supersample", "1.5"}, "--supersample takes a whole number from 1 to 4, not '1.5'"},
        RefusedCase{"supersampled_too_wide", {"--png", "d", "--supersample", "2", "--size", "8193x100"},
                    "--supersample 2 renders --size 8193x100 as 16386x200 frames, larger than GL's limit of 16384 a side"},
        RefusedCase{"supersampled_too_high_for_the_range", {"--print-range", "--size", "4000x5462", "--supersample", "3"},
                    "--supersample 3 renders --size 4000x5462 as 12000x16386 frames, larger than GL's limit of 16384 a side"},
        RefusedCase{"zero_jobs", {"--null", "--jobs", "0"}, "--jobs takes a whole number from 1 to 1024, not '0'"},
        RefusedCase{"negative_frame", {"--null", "--from-frame", "-1"}, "--from-frame takes a whole number, not '-1'"},
        RefusedCase{"from_both_ways", {"--null", "--from", "1", "--from-frame", "60"}, "give --from or --from-frame, not both"},
        RefusedCase{"to_frame_and_frames", {"--null", "--to-frame", "9", "--frames", "3"}, "give one of --to, --to-frame and --frames"},
        RefusedCase{"to_frame_before_first", {"--null", "--from-frame", "9", "--to-frame", "9"}, "--to-frame must come after the first frame"},
        RefusedCase{"to_frame_past_the_end", {"--null", "--to-frame", "6302"}, "--to-frame 6302 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"from_frame_past_the_end", {"--null", "--from-frame", "631", "--fps", "6"}, "--from-frame 631 is past the end of the demo (frame 630 at 6 fps)"},
        RefusedCase{"largest_from_frame", {"--null", "--from-frame", "9223372036854775807"},
                    "--from-frame 9223372036854775807 is past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"from_frame_beyond_any_type", {"--null", "--from-frame", "12345678901234567890"},
                    "--from-frame 12345678901234567890 is past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"to_frame_beyond_any_type", {"--null", "--to-frame", "99999999999999999999"},
                    "--to-frame 99999999999999999999 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"range_and_an_output", {"--print-range", "--y4m", "-"}, "give exactly one output: --png FOLDER, --y4m FILE, --null or --print-range"},
        RefusedCase{"zero_width", {"--png", "d", "--size", "0x90"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '0x90'"},
        RefusedCase{"negative_size", {"--png", "d", "--size", "-160x90"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '-160x90'"},
        RefusedCase{"absurd_size", {"--png", "d", "--size", "100000x90"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '100000x90'"},
        RefusedCase{"size_without_x", {"--png", "d", "--size", "160"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '160'"},
        RefusedCase{"zero_fps", {"--png", "d", "--fps", "0"}, "--fps takes a whole number from 1 to 1000, not '0'"},
        RefusedCase{"fractional_fps", {"--png", "d", "--fps", "29.97"}, "--fps takes a whole number from 1 to 1000, not '29.97'"},
        RefusedCase{"absurd_fps", {"--png", "d", "--fps", "100000"}, "--fps takes a whole number from 1 to 1000, not '100000'"},
        RefusedCase{"fps_beyond_any_int", {"--png", "d", "--fps", "99999999999"}, "--fps takes a whole number from 1 to 1000, not '99999999999'"},
        RefusedCase{"negative_seed", {"--png", "d", "--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        RefusedCase{"from_past_the_end", {"--png", "d", "--from", "106"}, "--from takes seconds from 0 to 105, not '106'"},
        RefusedCase{"negative_to", {"--png", "d", "--to", "-1"}, "--to takes seconds from 0 to 105, not '-1'"},
        RefusedCase{"not_a_number", {"--png", "d", "--from", "nan"}, "--from takes seconds from 0 to 105, not 'nan'"},
        RefusedCase{"to_before_from", {"--png", "d", "--from", "20", "--to", "10"}, "--to must come after --from"},
        RefusedCase{"frames_past_the_end", {"--png", "d", "--from", "104", "--frames", "100"},
                    "--frames 100 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"largest_frames", {"--png", "d", "--frames", "9223372036854775807"},
                    "--frames 9223372036854775807 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"frames_beyond_any_type", {"--png", "d", "--from", "1", "--frames", "99999999999999999999"},
                    "--frames 99999999999999999999 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"one_frame_too_many", {"--png", "d", "--from", "105", "--frames", "2"},
                    "--frames 2 runs past the end of the demo (frame 6300 at 60 fps)"},
        RefusedCase{"huge_from", {"--png", "d", "--from", "1e308"}, "--from takes seconds from 0 to 105, not '1e308'"},
        RefusedCase{"from_beyond_any_double", {"--png", "d", "--from", "1e400"}, "--from takes seconds from 0 to 105, not '1e400'"},
        RefusedCase{"huge_to", {"--png", "d", "--to", "9223372036854775807"},
                    "--to takes seconds from 0 to 105, not '9223372036854775807'"},
        RefusedCase{"negative_frames", {"--png", "d", "--frames", "-99999999999999999999"},
                    "--frames takes a whole number of at least 1, not '-99999999999999999999'"},
        RefusedCase{"zero_frames", {"--png", "d", "--frames", "0"}, "--frames takes a whole number of at least 1, not '0'"},
        RefusedCase{"to_and_frames", {"--png", "d", "--to", "3", "--frames", "3"}, "give one of --to, --to-frame and --frames"},
        RefusedCase{"empty_range", {"--png", "d", "--from", "1.001", "--to", "1.002", "--fps", "10"},
                    "the range holds no frame at this frame rate"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace tovira::tools
