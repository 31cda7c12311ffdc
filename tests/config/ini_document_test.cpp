// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmar {
namespace {

// kSample packs every reading rule into one text: a key before any section, a comment line, padded
// names and values, an empty value, quoted values, a value holding '=' signs, a repeated key, a
// line without '=', a repeated section name in other case and a header without a closing bracket.
// The lookup and listing tests below all parse this same text.
constexpr std::string_view kSample =
    "; settings of the main window\n"
    "orphan=before any section\n"
    "[Main]\n"
    "  Caption  =  Hello World  \n"
    "Empty=\n"
    "Quoted=\"  keep blanks  \"\n"
    "Single='x'\n"
    "Mixed=\"not closed'\n"
    "Equation=a=b=c\n"
    "caption=second caption is never read\n"
    "no equals sign on this line\n"
    "; Hidden=comment, not a key\n"
    "[ Other ]\n"
    "Key=other\n"
    "[MAIN]\n"
    "Late=in a second section of the same name\n"
    "[Broken\n"
    "Open=bracket without close\n";

// One lookup: the section and key as asked, and the expected value, where std::nullopt means the
// key must be reported absent rather than empty.
struct LookupCase {
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

// Each case parses kSample afresh, so no case depends on another.
TEST_P(IniLookup, FindsValuesTheWayTheProfileFunctionsDo) {
    const auto document = IniDocument::parse(kSample);
    EXPECT_EQ(document.value(GetParam().section, GetParam().key), GetParam().expected);
}

// " Main " and " caption " find "Hello World" because names match without surrounding blanks and
// without case. "Quoted" loses its matching double quotes but keeps the blanks inside. "Mixed"
// keeps both quote characters because they do not match. "orphan" is unreachable even with an
// empty section name. "Late" stays hidden because the later [MAIN] repeats the first section's
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(
        LookupCase{"Main", "Caption", "Hello World"}, LookupCase{"main", "CAPTION", "Hello World"},
        LookupCase{" Main ", " caption ", "Hello World"}, LookupCase{"Main", "Empty", ""},
        LookupCase{"Main", "Quoted", "  keep blanks  "}, LookupCase{"Main", "Single", "x"},
        LookupCase{"Main", "Mixed", "\"not closed'"}, LookupCase{"Main", "Equation", "a=b=c"},
        LookupCase{"Main", "Missing", std::nullopt}, LookupCase{"Main", "Hidden", std::nullopt},
        LookupCase{"Main", "no equals sign on this line", std::nullopt},
        LookupCase{"Main", "Late", std::nullopt},  // first section wins
        LookupCase{"Other", "Key", "other"}, LookupCase{"Broken", "Open", "bracket without close"},
        LookupCase{"", "orphan", std::nullopt}, LookupCase{"Nowhere", "Key", std::nullopt}));

// The six keys of "main" come from the first [Main] only. The repeated "caption" line is listed
// once, under the first spelling "Caption", and the line without '=' and the commented Hidden line
// add nothing. sections() keeps the first spelling "Main", trims " Other ", lists the duplicate
// [MAIN] no second time and still counts the unclosed "[Broken".
TEST(IniDocument, ListsKeysOnceInFileOrder) {
    const auto document = IniDocument::parse(kSample);
    const std::vector<std::string> expected{"Caption", "Empty", "Quoted",
                                            "Single",  "Mixed", "Equation"};
    EXPECT_EQ(document.keys("main"), expected);
    EXPECT_EQ(document.sections(), (std::vector<std::string>{"Main", "Other", "Broken"}));
}

// The CR before each LF must not end up in values: "Next= x \r\n" reads as "x".
TEST(IniDocument, ReadsCrLfLines) {
    const auto document = IniDocument::parse("[A]\r\nKey=value\r\nNext= x \r\n");
    EXPECT_EQ(document.value("A", "Key"), "value");
    EXPECT_EQ(document.value("A", "Next"), "x");
}

// The replaced length 27 is that of "  Caption  =  Hello World  ". setValue matches
// "MAIN"/"CAPTION" without case and rewrites that one line as plain "Caption=New" in the stored
// spelling. Every other byte stays, the unused duplicate "caption" line included.
TEST(IniDocument, ReplacingAValueKeepsEveryOtherLineByteForByte) {
    auto document = IniDocument::parse(kSample);
    ASSERT_TRUE(document.setValue("MAIN", "CAPTION", "New"));
    std::string expected(kSample);
    expected.replace(expected.find("  Caption  =  Hello World  "), 27, "Caption=New");
    EXPECT_EQ(document.text(), expected);
    EXPECT_EQ(document.value("Main", "Caption"), "New");
}

// The new key goes right after One=1, before the blank line and the comment that precede [B], so
// that comment stays with [B].
TEST(IniDocument, NewKeyGoesAfterTheLastKeyOfItsSection) {
    auto document = IniDocument::parse("[A]\nOne=1\n\n; about B\n[B]\nX=y\n");
    ASSERT_TRUE(document.setValue("a", "Two", "2"));
    EXPECT_EQ(document.text(), "[A]\nOne=1\nTwo=2\n\n; about B\n[B]\nX=y\n");
}

// The text lacks a final line end, so one is added before the blank separator line and the new
// section.
TEST(IniDocument, NewSectionIsAppendedAfterABlankLine) {
    auto document = IniDocument::parse("[A]\nOne=1");  // no line end at the end
    ASSERT_TRUE(document.setValue("New", "Key", "v"));
    EXPECT_EQ(document.text(), "[A]\nOne=1\n\n[New]\nKey=v\n");
}

// With no lines at all, no leading blank separator line is written.
TEST(IniDocument, EmptyDocumentGetsTheSection) {
    IniDocument document;
    ASSERT_TRUE(document.setValue("PROFILES", "Flip", "1"));
    EXPECT_EQ(document.text(), "[PROFILES]\nFlip=1\n");
}

// The inserted key, the separator line and the new section all take CR LF from the existing lines.
TEST(IniDocument, InsertedLinesUseTheFilesLineEnd) {
    auto document = IniDocument::parse("[A]\r\nOne=1\r\n");
    ASSERT_TRUE(document.setValue("A", "Two", "2"));
    ASSERT_TRUE(document.setValue("B", "Three", "3"));
    EXPECT_EQ(document.text(), "[A]\r\nOne=1\r\nTwo=2\r\n\r\n[B]\r\nThree=3\r\n");
}

// CR and LF are dropped from the section, key and value alike, so written text can never start a
// new line. Parsing the result again gives the joined value.
TEST(IniDocument, LineBreaksAreRemovedFromWrittenTexts) {
    IniDocument document;
    ASSERT_TRUE(document.setValue("Sec\ntion", "Ke\r\ny", "line one\r\nline two\n"));
    EXPECT_EQ(document.text(), "[Section]\nKey=line oneline two\n");
    EXPECT_EQ(IniDocument::parse(document.text()).value("Section", "Key"), "line oneline two");
}

// Each refused call leaves the text empty. Empty names, a section holding ']' and keys holding '='
// or starting with '[' or ';' would read back as something else.
TEST(IniDocument, RefusesNamesThatCouldNotBeReadBack) {
    IniDocument document;
    EXPECT_FALSE(document.setValue("", "Key", "v"));
    EXPECT_FALSE(document.setValue("A]B", "Key", "v"));
    EXPECT_FALSE(document.setValue("A", "", "v"));
    EXPECT_FALSE(document.setValue("A", "K=ey", "v"));
    EXPECT_FALSE(document.setValue("A", "[Key", "v"));
    EXPECT_FALSE(document.setValue("A", ";Key", "v"));
    EXPECT_EQ(document.text(), "");
}

// The same key is overwritten each round. Values that look like a header, a comment, an assignment
// or format specifiers all start after "K=", so they read back unchanged, and so does a lone
// backslash.
TEST(IniDocument, HostileValuesSurviveARoundTrip) {
    IniDocument document;
    for (const std::string value : {"[NotASection]", "; not a comment", "a=b", "%s%n%d", "\\"}) {
        ASSERT_TRUE(document.setValue("S", "K", value));
        EXPECT_EQ(IniDocument::parse(document.text()).value("S", "K"), value) << value;
    }
}

}  // namespace
}  // namespace quillmar
