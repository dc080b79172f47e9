// The compilers' logs as the player's error entries: the file's own line and column.
#include "live/compiler_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovira::live {
namespace {

// The expected errors list line, column and message. A 0 stands for a line or column that the log
// does not give.
struct LogCase {
    std::string name;
    std::string log;
    std::vector<LogError> errors;
};

class CompilerLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(CompilerLog, GivesEachErrorWithItsPlace) {
    const auto errors = parse_compiler_log(GetParam().log);
    // The loop below indexes both lists by one counter, so a difference in size has to end the
    // test here.
    ASSERT_EQ(errors.size(), GetParam().errors.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].line, GetParam().errors[i].line) << i;
        EXPECT_EQ(errors[i].column, GetParam().errors[i].column) << i;
        EXPECT_EQ(errors[i].message, GetParam().errors[i].message) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompilerLog,
    ::testing::Values(
        LogCase{"mesa", "0:123(5): error: `foo' undeclared\n", {{123, 5, "`foo' undeclared"}}},
        LogCase{"mesa_several_with_warning",
                "0:4(10): warning: `x' used uninitialized\n0:7(1): error: syntax error, unexpected '}'\n"
                "0:9(22): error: no function with name 'f'\n",
                {{7, 1, "syntax error, unexpected '}'"}, {9, 22, "no function with name 'f'"}}},
        LogCase{"mesa_preprocessor", "0:2(1): preprocessor error: Invalid tokens after #\n",
                {{2, 1, "Invalid tokens after #"}}},
        LogCase{"another_source_string", "1:30(2): error: x\n", {{30, 2, "x"}}},
        LogCase{"carriage_returns", "0:3(4): error: x\r\n\r\n", {{3, 4, "x"}}},
        LogCase{"other_drivers", "ERROR: 0:12: 'y' : undeclared identifier\nERROR: 1 compilation errors.\n",
                {{12, 0, "'y' : undeclared identifier"}, {0, 0, "1 compilation errors."}}},
        LogCase{"link", "error: fragment shader lacks `main'\n", {{0, 0, "fragment shader lacks `main'"}}},
        LogCase{"no_known_form", "something went wrong\n", {{0, 0, "something went wrong"}}},
        LogCase{"no_line_end", "0:1(1): error: last", {{1, 1, "last"}}},
        LogCase{"empty", "", {}}),
    [](const auto& param_info) { return param_info.param.name; });

} // namespace
} // namespace tovira::live
