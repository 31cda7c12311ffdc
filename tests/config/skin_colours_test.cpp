// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/skin_colours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

// Pairs an input string with the value parseRgb must give for it; std::nullopt marks text that
// must be rejected.
struct RgbCase {
    std::string text;
    std::optional<Rgb> expected;
};

// Names each failing case by its quoted input instead of dumping the struct's bytes; the quotes
// make leading and trailing blanks visible, as in the "  #aBcDeF " case.
void PrintTo(const RgbCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseRgb : public ::testing::TestWithParam<RgbCase> {};

TEST_P(ParseRgb, ReadsSixHexDigitsWithOrWithoutHash) {
    EXPECT_EQ(parseRgb(GetParam().text), GetParam().expected) << GetParam().text;
}

// The cases fix the accepted form: surrounding blanks are trimmed, at most one leading '#', then
// exactly six hex digits of either case. Five or seven digits, a non-hex digit, a doubled hash, a
// "0x" prefix and empty text all give no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRgb,
    ::testing::Values(RgbCase{"#15171C", 0x15171C}, RgbCase{"ff8200", 0xFF8200},
                      RgbCase{"  #aBcDeF ", 0xABCDEF}, RgbCase{"#000000", 0x000000},
                      RgbCase{"", std::nullopt}, RgbCase{"#12345", std::nullopt},
                      RgbCase{"#1234567", std::nullopt}, RgbCase{"#12345G", std::nullopt},
                      RgbCase{"##123456", std::nullopt}, RgbCase{"0x1234", std::nullopt}));

TEST(RgbText, WritesHashAndSixUpperCaseDigits) {
    EXPECT_EQ(rgbText(0xFF8200), "#FF8200");
    // Leading zeros are kept so the width stays six digits: 0x00000A gives "#00000A", not "#A".
    EXPECT_EQ(rgbText(0x00000A), "#00000A");
    // Round trip: the text rgbText writes is accepted back by parseRgb with the same value.
    EXPECT_EQ(parseRgb(rgbText(0x123ABC)), Rgb{0x123ABC});
}

// A [COLORS] entry replaces its default only when its value parses, so a bad value leaves that one
// field at its default instead of failing the whole read. The [SCREEN] entry shows that keys
// outside [COLORS] are not read as colours, and "Accent=00ff00" shows the hash is optional in the
// file as well.
TEST(ReadSkinColours, TakesTheSkinsValuesAndKeepsTheDefaultsForTheRest) {
    testing::TempFolder folder;
    const auto ini = folder.path() / "Main.ini";
    std::ofstream(ini) << "[SCREEN]\nMain=main.jpg\n[COLORS]\nWindow=#102030\nAccent=00ff00\n"
                          "Text=not a colour\n";
    const SkinColours colours = readSkinColours(ini);
    SkinColours expected;
    expected.window = 0x102030;
    expected.accent = 0x00FF00;  // Text keeps its default: its value is no colour
    EXPECT_EQ(colours, expected);
}

TEST(ReadSkinColours, AMissingFileOrSectionGivesTheDefaults) {
    testing::TempFolder folder;
    // A path that does not exist is not an error; the result equals a default-constructed
    // SkinColours.
    EXPECT_EQ(readSkinColours(folder.path() / "none.ini"), SkinColours{});
    const auto ini = folder.path() / "Main.ini";
    // A file with no [COLORS] section likewise gives every default.
    std::ofstream(ini) << "[SCREEN]\nMain=main.jpg\n";
    EXPECT_EQ(readSkinColours(ini), SkinColours{});
}

}  // namespace
}  // namespace quillmar
