// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

// The text holding placeholders, the single argument, and the text expected after formatting.
struct FormatCase {
    std::string text;
    std::string argument;
    std::string expected;
};

class FormatLanguageText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatLanguageText, FillsOnlyTheFirstPlaceholderWithLiteralText) {
    EXPECT_EQ(formatLanguageText(GetParam().text, GetParam().argument), GetParam().expected);
}

// Only the first %s or %d is filled. Other conversions such as %n, %x and %p stay literal and are
// skipped, so "%n%x%p%d" with "5" fills the %d. "%%" before the filled placeholder collapses to
// one '%', even when a 'd' follows it. A lone trailing '%' is kept, and the argument is inserted
// verbatim.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatLanguageText,
    ::testing::Values(
        FormatCase{"Unknown key (%d)", "512", "Unknown key (512)"},
        FormatCase{"The file %s is broken.", "/tmp/a.fwc", "The file /tmp/a.fwc is broken."},
        FormatCase{"no placeholder", "7", "no placeholder"}, FormatCase{"%s%s%n%d", "X", "X%s%n%d"},
        FormatCase{"%n%x%p%d", "5", "%n%x%p5"}, FormatCase{"100%% sure: %d", "3", "100% sure: 3"},
        FormatCase{"%%d stays, %d goes", "9", "%d stays, 9 goes"},
        FormatCase{"trailing %", "1", "trailing %"},
        FormatCase{"%s", "%d%n%s", "%d%n%s"},  // the argument is never read as a format
        FormatCase{"", "1", ""}));

TEST(FormatLanguageTextNumber, WritesTheNumberInDecimal) {
    // The int64_t overload writes plain decimal with a minus sign when negative; 40000 shows there
    // is no digit grouping.
    EXPECT_EQ(formatLanguageText("at most %d", std::int64_t{40000}), "at most 40000");
    EXPECT_EQ(formatLanguageText("%d", std::int64_t{-1}), "-1");
}

}  // namespace
}  // namespace quillmar
