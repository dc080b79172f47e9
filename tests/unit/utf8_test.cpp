// The lossy decode of driver logs, the strict check of link logs, and the quoted debug text.
#include "utf8.h"

#include <gtest/gtest.h>

namespace tovira {
namespace {

// U+FFFD in its three UTF-8 bytes. As a std::string it can be joined to literals with +, which two
// plain literals cannot do.
const std::string replacement = "\xEF\xBF\xBD";

// The name becomes the end of the test's name, so it must be unique in its table and hold just
// letters, digits and underscores, or GoogleTest rejects it.
struct LossyCase {
    const char* name;
    std::string input;
    std::string expected;
};

class LossyDecode : public ::testing::TestWithParam<LossyCase> {};

// One mark stands for the longest run that could still have begun a valid character. E2 82 is such
// a start, so its two bytes give one mark; in E0 80 AF the 80 may not follow E0, so no bytes join
// up and three marks come out.
TEST_P(LossyDecode, ReplacesEachMaximalIllFormedSubpart) {
    EXPECT_EQ(decode_utf8_lossy(GetParam().input), GetParam().expected);
}

// A \x escape swallows all hex digits after it. The z in "\xE2\x82z" ends the escape, but a letter
// from a to f there would become part of the byte; split the literal in such a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossyDecode,
    ::testing::Values(
        LossyCase{"ascii", "0:1(2): error", "0:1(2): error"},
        LossyCase{"multibyte_kept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x9E", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x9E"},
        LossyCase{"lone_continuation", "a\x80z", "a" + replacement + "z"},
        LossyCase{"bad_byte_then_valid_multibyte", "\xFF\xC3\xA9", replacement + "\xC3\xA9"},
        LossyCase{"truncated_three_byte", "\xE2\x82", replacement},
        LossyCase{"truncated_then_ascii", "\xE2\x82z", replacement + "z"},
        LossyCase{"truncated_four_byte_at_end", "ok\xF0\x9F\x8D", "ok" + replacement},
        LossyCase{"overlong_two_byte", "\xC0\xAF", replacement + replacement},
        LossyCase{"overlong_three_byte", "\xE0\x80\xAF", replacement + replacement + replacement},
        LossyCase{"surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        LossyCase{"above_max_code_point", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        LossyCase{"f5_lead", "\xF5\x80", replacement + replacement},
        LossyCase{"lead_interrupted_by_lead", "\xE2\xE2\x82\xAC", replacement + "\xE2\x82\xAC"},
        LossyCase{"empty", "", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An empty result means well-formed text. This plain test can share its suite name with the table
// below because the table's tests run as Table/Utf8Check.
TEST(Utf8Check, AcceptsWellFormedText) { EXPECT_FALSE(check_utf8("plain \xC3\xA9 text \xF0\x9F\x8D\x9E")); }

// valid_up_to is both the length of the good prefix and the offset of the bad sequence. at_end
// tells input that stopped too early from input that went wrong: in "abc\xE2\x82z" the z breaks
// the character after 3 good and 2 bad bytes, so it is false.
struct CheckCase {
    const char* name;
    std::string input;
    std::size_t valid_up_to;
    std::size_t invalid_length;
    bool at_end;
    const char* description;
};

class Utf8Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Utf8Check, ReportsTheValidPrefixAndTheIllFormedSequence) {
    const auto error = check_utf8(GetParam().input);
    // ASSERT, not EXPECT: the lines below dereference the result, which must not happen when it is
    // empty.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->valid_up_to, GetParam().valid_up_to);
    EXPECT_EQ(error->invalid_length, GetParam().invalid_length);
    EXPECT_EQ(error->at_end, GetParam().at_end);
    EXPECT_EQ(error->describe(), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Check,
    ::testing::Values(
        CheckCase{"cut_inside", "abc\xE2\x82z", 3, 2, false, "valid up to byte 3, then an invalid sequence of 2 bytes"},
        CheckCase{"stray_continuation", "a\x80", 1, 1, false, "valid up to byte 1, then an invalid sequence of 1 byte"},
        // A log cut to a fixed size can end inside a character.
        CheckCase{"ends_after_lead_byte", "ab\xC3", 2, 1, true,
                  "valid up to byte 2, then an incomplete sequence of 1 byte at the end"},
        CheckCase{"ends_inside_four_bytes", "ab\xF0\x9F\x8D", 2, 3, true,
                  "valid up to byte 2, then an incomplete sequence of 3 bytes at the end"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The expected text includes the surrounding quotes. Raw literals show the backslashes just as
// they are printed.
struct QuoteCase {
    const char* name;
    std::string input;
    std::string expected;
};

class QuotedLiteral : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedLiteral, EscapesWhatCannotStandAsItIs) { EXPECT_EQ(quoted_literal(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedLiteral,
    ::testing::Values(QuoteCase{"plain", "error", "\"error\""},
                      QuoteCase{"backslash_and_quote", R"(a\b"c)", R"("a\\b\"c")"},
                      QuoteCase{"tab_cr_lf", "\t\r\n", R"("\t\r\n")"},
                      QuoteCase{"nul", std::string("a\0b", 3), R"("a\0b")"},
                      QuoteCase{"other_c0", "\x01\x1B\x1F", R"("\u{1}\u{1b}\u{1f}")"},
                      QuoteCase{"delete", "\x7F", R"("\u{7f}")"},
                      QuoteCase{"c1", "\xC2\x80\xC2\x9F", R"("\u{80}\u{9f}")"},
                      QuoteCase{"printable_non_ascii_kept", "\xC2\xA0\xF0\x9F\x8D\x9E'", "\"\xC2\xA0\xF0\x9F\x8D\x9E'\""},
                      QuoteCase{"replacement_kept", replacement, "\"" + replacement + "\""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace tovira
