// The one option parser: the refusals it words itself and the help text it makes.
#include "common/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovira::tools {
namespace {

// A small option table whose handlers record what the parser hands them, so the tests can see
// which values were applied and in what order. The tests run argument lists through parse() and
// compare the recorded values, the result or the exact wording of the refusal. The help text is
// checked against the same table. The handlers capture this, so a copied Table would still write
// into the one it was copied from.
struct Table {
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<Option> options{
        {"--name", "TEXT", "a name", "a name without spaces",
         [this](std::string_view v) {
             // Recorded before the check, so a refused value is in the list too.
             names.emplace_back(v);
             // Returning false makes the parser refuse the value, using the phrase "a name without
             // spaces" in its message.
             return v.find(' ') == std::string_view::npos;
         },
         true},
        {"--out", "FILE", "where it goes,\nor - for standard output", "a file",
         [this](std::string_view v) {
             values.emplace_back(v);
             return true;
         }},
        {"--loud", "", "shout", "",
         [this](std::string_view) {
             values.emplace_back("loud");
             return true;
         }},
    };

    Result<Parsed, std::string> parse(std::vector<std::string_view> arguments) {
        return parse_options(options, arguments);
    }
};

TEST(OptionTable, AppliesValuesInOrderAndRepeatsOnlyWhereAllowed) {
    Table table;
    // A value may start with a single dash, as "-" and "-b" do; --name may repeat because its
    // entry ends in true.
    auto parsed = table.parse({"--name", "a", "--out", "-", "--loud", "--name", "-b"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value(), Parsed::Run);
    EXPECT_EQ(table.names, (std::vector<std::string>{"a", "-b"}));
    EXPECT_EQ(table.values, (std::vector<std::string>{"-", "loud"}));
}

TEST(OptionTable, RefusalsAreWordedOneWay) {
    // A lone "-" is refused as an argument of its own, though --out accepts it as a value. A word
    // starting with two dashes is not taken as a value, so --out before --help is an error and not
    // a request for help.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--colour"}, "unknown option: --colour"},
        {{"colour"}, "unexpected argument: colour"},
        {{"-"}, "unexpected argument: -"},
        {{"--loud", "yes"}, "unexpected argument: yes"},
        {{"--out"}, "--out needs a value"},
        {{"--out", "--loud"}, "--out needs a value"},
        {{"--out", "--help"}, "--out needs a value"},
        {{"--out", "a", "--out", "b"}, "--out is given twice"},
        {{"--loud", "--loud"}, "--loud is given twice"},
        {{"--name", "two words"}, "--name takes a name without spaces, not 'two words'"},
    };
    for (const auto& [arguments, message] : cases) {
        // A fresh table for each case keeps recorded values from carrying over.
        Table table;
        auto parsed = table.parse(arguments);
        ASSERT_FALSE(parsed) << message;
        EXPECT_EQ(parsed.error(), message);
    }
}

TEST(OptionTable, HelpAndVersionStopBeforeLaterArguments) {
    const std::vector<std::pair<std::string_view, Parsed>> cases{
        {"-h", Parsed::Help}, {"--help", Parsed::Help}, {"--version", Parsed::Version}};
    for (const auto& [flag, expected] : cases) {
        Table table;
        // The unknown --colour comes after the flag and is never reached, so parsing still
        // succeeds.
        auto parsed = table.parse({"--loud", flag, "--colour"});
        ASSERT_TRUE(parsed) << flag << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), expected) << flag;
        // Earlier arguments were still checked and applied.
        EXPECT_EQ(table.values, std::vector<std::string>{"loud"}) << flag;
        // With the unknown option first, the error wins over help or version.
        ASSERT_FALSE(table.parse({"--colour", flag})) << flag;
    }
    Table table;
    auto parsed = table.parse({"--out", "--version"});
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "--out needs a value");
}

TEST(OptionTable, HelpTextIsMadeFromTheTable) {
    Table table;
    // The longest left part, "--name TEXT", has 11 characters; with two spaces on either side the
    // descriptions start after 15. A line break in a description continues at that same column,
    // and the last two options are added by help_text().
    EXPECT_EQ(help_text("usage: t [options]\n", table.options),
              "usage: t [options]\n"
              "  --name TEXT  a name\n"
              "  --out FILE   where it goes,\n"
              "               or - for standard output\n"
              "  --loud       shout\n"
              "  --version    print the name and version\n"
              "  --help       this text\n");
}

TEST(OptionTable, VersionTextIsTheNameAndTheProjectVersion) {
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(version_text("tovira-capture"), "tovira-capture " TOVIRA_TEST_VERSION "\n");
}

} // namespace
} // namespace tovira::tools
