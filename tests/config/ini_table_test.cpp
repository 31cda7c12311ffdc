// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/ini_document.h"

namespace quillmar {
namespace {

// Every rule of the reading in one file: keys before any section, blanks, quotes, a repeated key,
// a repeated section (only the first counts), comments, a header without "]", CR LF line ends and
// a last line without a line end.
constexpr std::string_view kSample =
    "; skin of a window\r\n"
    "orphan=before any section\r\n"
    "[BUTTONINFO]\r\n"
    "  CONTROL_OK  =  10,20,30,40  \r\n"
    "Empty=\n"
    "Quoted=\"  keep blanks  \"\n"
    "Single='x'\n"
    "Mixed=\"not closed'\n"
    "Equation=a=b=c\n"
    "control_ok=second value is never read\n"
    "no equals sign on this line\n"
    "; Hidden=comment, not a key\n"
    "=no name\n"
    "[ Screen ]\n"
    "Main=main_back.jpg\n"
    "[buttoninfo]\n"
    "Late=in a second section of the same name\n"
    "[Broken\n"
    "Open=bracket without close\n"
    "[]\n"
    "Nameless=section without a name\n"
    "[Last]\n"
    "End=no line end";

struct Lookup {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class IniTableLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(IniTableLookup, AnswersAsTheDocumentDoes) {
    const IniTable table = IniTable::parse(kSample);
    const IniDocument document = IniDocument::parse(kSample);
    const Lookup& c = GetParam();
    EXPECT_EQ(table.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(document.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniTableLookup,
    ::testing::Values(
        Lookup{"BUTTONINFO", "CONTROL_OK", "10,20,30,40"},
        Lookup{" buttonInfo ", " Control_Ok ", "10,20,30,40"}, Lookup{"BUTTONINFO", "Empty", ""},
        Lookup{"BUTTONINFO", "Quoted", "  keep blanks  "}, Lookup{"BUTTONINFO", "Single", "x"},
        Lookup{"BUTTONINFO", "Mixed", "\"not closed'"}, Lookup{"BUTTONINFO", "Equation", "a=b=c"},
        Lookup{"BUTTONINFO", "Hidden", std::nullopt},
        Lookup{"BUTTONINFO", "no equals sign on this line", std::nullopt},
        Lookup{"BUTTONINFO", "", std::nullopt},
        Lookup{"BUTTONINFO", "Late", std::nullopt},  // the first section wins
        Lookup{"SCREEN", "Main", "main_back.jpg"},
        Lookup{"Broken", "Open", "bracket without close"},
        Lookup{"", "Nameless", "section without a name"}, Lookup{"", "orphan", std::nullopt},
        Lookup{"Last", "End", "no line end"}, Lookup{"Nowhere", "Main", std::nullopt}));

TEST(IniTable, AnEmptyTextHasNothing) {
    EXPECT_EQ(IniTable().value("A", "B"), std::nullopt);
    EXPECT_EQ(IniTable::parse("").value("A", "B"), std::nullopt);
}

}  // namespace
}  // namespace quillmar
