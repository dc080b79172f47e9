// tovira-live's command line.
#include "live/key_table.h"
#include "live/live_options.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tovira::live {
namespace {

// Takes a vector so that cases can be written as brace lists. The program's name is not among the
// arguments.
Result<LiveOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_live_options(arguments);
}

TEST(LiveOptions, DefaultsToTheCurrentFolderAWindowAndSeedOne) {
    const auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_EQ(options.value().folder, ".");
    // The size stays empty instead of holding a default, so a caller can tell that none was asked
    // for.
    EXPECT_FALSE(options.value().size);
    EXPECT_EQ(options.value().seed, 1u);
    EXPECT_EQ(options.value().fps, 60);
}

TEST(LiveOptions, TakesAFolderAnywhereAmongTheOptions) {
    // Each option takes the word after it as its value, so only "work/demo" is left over as the
    // folder.
    const auto options = parse({"--size", "160x90", "work/demo", "--seed", "4", "--fps", "24"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options.value().folder, "work/demo");
    EXPECT_EQ(options.value().size, (tools::ImageSize{160, 90}));
    EXPECT_EQ(options.value().seed, 4u);
    EXPECT_EQ(options.value().fps, 24);
}

TEST(LiveOptions, Refusals) {
    // Only one folder is taken; the second bare word is the one named.
    EXPECT_EQ(parse({"a", "b"}).error(), "unexpected argument: b");
    // "0x9" is read as width 0 and height 9, not as a hexadecimal number.
    EXPECT_EQ(parse({"--size", "0x9"}).error(), "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '0x9'");
    EXPECT_EQ(parse({"--seed"}).error(), "--seed needs a value");
    EXPECT_EQ(parse({"--fps", "0"}).error(), "--fps takes a whole number from 1 to 1000, not '0'");
    // With the case above, this tests just outside both ends of 1 to 1000.
    EXPECT_EQ(parse({"--fps", "1001"}).error(), "--fps takes a whole number from 1 to 1000, not '1001'");
}

TEST(LiveOptions, HelpListsTheKeysAndOptions) {
    const std::string usage = live_usage();
    for (const char* part : {"usage: tovira-live [options] [FOLDER]", "--size WxH", "--seed N", "--fps N", "--version"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    for (const KeyRow& row : key_table()) {
        // The spaces on both sides keep a short name such as "P" from being found inside
        // "Shift+P".
        EXPECT_NE(usage.find("  " + std::string(row.name) + "  "), std::string::npos) << row.name;
    }
    // Help and version are successful parses with a flag set, not errors.
    EXPECT_TRUE(parse({"--help"}).value().help);
    EXPECT_TRUE(parse({"--version"}).value().version);
}

} // namespace
} // namespace tovira::live
