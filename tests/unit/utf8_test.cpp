// The lossy decode of driver logs, the strict check of link logs, and the quoted debug text.
#include "utf8.h"

#include <gtest/gtest.h>

namespace tovira {
namespace {

const std::string replacement = "\xEF\xBF\xBD";

struct LossyCase {
    const char* name;
    std::string input;
    std::string expected;
};

class LossyDecode : public ::testing::TestWithParam<LossyCase> {};

TEST_P(LossyDecode, ReplacesEachMaximalIllFormedSubpart) {
    EXPECT_EQ(decode_utf8_lossy(GetParam().input), GetParam().expected);
}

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
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Check, ReportsValidPrefixAndBadSequenceLength) {
    EXPECT_FALSE(check_utf8("plain \xC3\xA9 text"));

    const auto bad = check_utf8("abc\xE2\x82z");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->valid_up_to, 3u);
    EXPECT_EQ(bad->invalid_length, 2u);
    EXPECT_EQ(bad->describe(), "valid up to byte 3, then an invalid sequence of 2 bytes");

    const auto cut = check_utf8("ab\xF0\x9F");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->valid_up_to, 2u);
    EXPECT_FALSE(cut->invalid_length);
}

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
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovira
