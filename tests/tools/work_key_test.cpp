// The farm's work key: the same for the same frames, different when a frame's bytes could be.
#include "capture/work_key.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovira::tools {
namespace {

// Takes the arguments by value, so appending --print-work-key leaves a caller's list such as base
// unchanged. Arguments that do not parse record a test failure and give an empty key instead of
// reading a missing value.
std::string key_of(std::vector<std::string_view> arguments, const ShaderTexts& texts = {},
                   std::string_view version = "tovira-capture 1.0.0\n") {
    arguments.push_back("--print-work-key");
    auto parsed = parse_capture_options(arguments);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? work_key_text(parsed.value(), texts, version) : std::string();
}

// The empty text gives FNV-1a's 64-bit offset basis itself, since no byte is mixed in.
TEST(WorkKeyTest, Fnv1aKnownValues) {
    EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325u);
    EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8u);
}

TEST(WorkKeyTest, SixteenHexDigitsAndTheSameForTheSameFrames) {
    // At 10 frames a second, 14.6 s is frame 146 and 15.5 s is frame 155, which is left out: the 9
    // frames asked for below.
    const std::string key = key_of({"--fps", "10", "--from", "14.6", "--to", "15.5", "--seed", "3"});
    ASSERT_EQ(key.size(), 17u);
    // The first character outside the lower-case hex digits is at index 16, the closing newline,
    // so upper-case digits would fail here too.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), 16u);
    EXPECT_EQ(key.back(), '\n');
    // The range as settled, and nothing that leaves the bytes alone.
    EXPECT_EQ(key, key_of({"--seed", "3", "--fps", "10", "--from-frame", "146", "--frames", "9", "--jobs", "2", "--quiet"}));
    // Spelling out the defaults must give the key of an empty command line.
    EXPECT_EQ(key_of({}), key_of({"--size", "1920x1080", "--fps", "60", "--seed", "1", "--supersample", "1"}));
}

TEST(WorkKeyTest, ChangesWithEachSettingTheVersionAndEachShaderText) {
    const std::vector<std::string_view> base{"--size", "64x36", "--fps", "10", "--from-frame", "146", "--to-frame", "155"};
    const std::vector<std::vector<std::string_view>> changes{
        {"--size", "64x37"}, {"--fps", "11"}, {"--seed", "2"}, {"--supersample", "2"}, {"--to-frame", "156"},
    };
    std::vector<std::string> keys{key_of(base)};
    for (const auto& change : changes) {
        std::vector<std::string_view> arguments = base;
        // Options and values alternate, hence the step of two. The base pair is removed so that
        // the change replaces it; --seed and --supersample are not in base and are simply added.
        for (std::size_t i = 0; i < arguments.size(); i += 2) {
            if (arguments[i] == change[0]) arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        }
        arguments.insert(arguments.end(), change.begin(), change.end());
        keys.push_back(key_of(arguments));
    }
    keys.push_back(key_of(base, {}, "tovira-capture 1.0.1\n"));
    const ShaderTexts built_in;
    // A trailing space means nothing to GLSL, yet the key must change with it.
    const std::string vertex = std::string(built_in.vertex) + " ";
    const std::string fragment = std::string(built_in.fragment) + " ";
    keys.push_back(key_of(base, ShaderTexts{vertex, built_in.fragment}));
    keys.push_back(key_of(base, ShaderTexts{built_in.vertex, fragment}));
    // A byte moved from one text to the other is still another key.
    keys.push_back(key_of(base, ShaderTexts{"ab", "c"}));
    // Both pairs join to "abc", so hashing only the joined bytes would give equal keys.
    keys.push_back(key_of(base, ShaderTexts{"a", "bc"}));
    // Compares every pair, not just each key with the base: two different changes must not share a
    // key either.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << i << " and " << j;
    }
}

} // namespace
} // namespace tovira::tools
