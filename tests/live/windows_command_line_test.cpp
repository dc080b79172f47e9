// A child's command line on Windows: each argument comes back whole through the C
// runtime's parser, whatever spaces, quotes and backslashes it holds.
#include "live/windows_command_line.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

// The C runtime's rules: 2n backslashes and a quote give n and toggle quoting; 2n + 1
// and a quote give n and a literal quote; other backslashes are literal.
std::vector<std::string> parsed(const std::string& line) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool started = false;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t backslashes = 0;
        while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
        if (i < line.size() && line[i] == '"') {
            current.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) current += '"';
            else quoted = !quoted;
            started = true;
            ++i;
            continue;
        }
        current.append(backslashes, '\\');
        if (backslashes > 0) started = true;
        if (i == line.size()) break;
        if ((line[i] == ' ' || line[i] == '\t') && !quoted) {
            if (started) arguments.push_back(std::exchange(current, {}));
            started = false;
        } else {
            current += line[i];
            started = true;
        }
        ++i;
    }
    if (started) arguments.push_back(current);
    return arguments;
}

TEST(WindowsCommandLineTest, QuotesOnlyWhatNeedsIt) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"C:\\tools\\tovira-capture.exe", "--png", "captures"}, "C:\\tools\\tovira-capture.exe --png captures"},
        {{"--shaders", "C:\\My Shaders\\"}, "--shaders \"C:\\My Shaders\\\\\""},
        {{"--png", ""}, "--png \"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"back\\slash"}, "back\\slash"},
    };
    for (const auto& [arguments, line] : cases) {
        EXPECT_EQ(windows_command_line(arguments), line);
        EXPECT_EQ(parsed(windows_command_line(arguments)), arguments) << line;
    }
}

TEST(WindowsCommandLineTest, EveryArgumentComesBackWhole) {
    const std::vector<std::string> arguments{"plain", "two words", "", "\\", "\\\\", "\"", "end\\", "end \\",
                                             "\\\"", "a\\\\\"b c", " lead", "trail ", "D:\\captures\\frame 1\\"};
    EXPECT_EQ(parsed(windows_command_line(arguments)), arguments) << windows_command_line(arguments);
}

} // namespace
} // namespace tovira::live
