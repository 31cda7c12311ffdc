// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "config/language.h"
#include "keys/function_keys.h"
#include "tests/support/missing_texts.h"

namespace quillmar {
namespace {

// A program folder holding one small language file, with a key in a fresh temporary home.
class KeyNames : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in the buffer in place and creates that folder, so each test
    // starts with its own empty folder under the system temp directory.
    KeyNames() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    // Removes the folder together with the language file written into it.
    ~KeyNames() override { std::filesystem::remove_all(folder_); }

    // Writes the given lines under a [TEXT] header into Lang0409.ini. The ofstream is a temporary,
    // so it is flushed and closed at the end of that statement, before LanguageTexts is built over
    // the folder with the language id the lambda fixes to 0x0409.
    LanguageTexts english(const std::string& texts) {
        std::ofstream(folder_ / "Lang0409.ini") << "[TEXT]\n" << texts;
        return LanguageTexts(LanguageSetup{folder_, UserRegistryKey{},
                                           [] { return std::uint16_t{0x0409}; }, std::nullopt});
    }

    std::filesystem::path folder_;
};

TEST_F(KeyNames, RowsWithALanguageKeyUseItsText) {
    const auto texts = english(
        "IDS_KEYBOARD_A=Letter A\nIDS_KEYBOARD_NUM=Num Lock\n"
        "UNKNOWN_KEY=Key %d\n");
    EXPECT_EQ(keyName(0x01E, texts), "Letter A");
    EXPECT_EQ(keyName(0x145, texts), "Num Lock");
}

TEST_F(KeyNames, KeysWithoutANameUseTheUnknownKeyText) {
    const auto texts = english("UNKNOWN_KEY=Key %d\nIDS_KEYBOARD_B=\n");
    EXPECT_EQ(keyName(0x200, texts), "Key 512");  // first G-key slot
    EXPECT_EQ(keyName(0x064, texts), "Key 100");  // F13 has no language key
    EXPECT_EQ(keyName(0x030, texts), "Key 48");   // empty text
    EXPECT_EQ(keyName(0x000, texts), "Key 0");
    EXPECT_EQ(keyName(0xFFFF, texts), "Key 65535");
}

// A row whose language key is absent yields the marker, and the lookup is recorded.
// takeMissingTexts returns that record as file, section and key.
TEST_F(KeyNames, AMissingTextShowsTheErrorMarker) {
    const auto texts = english("UNKNOWN_KEY=Key %d\n");
    EXPECT_EQ(keyName(0x01E, texts), "#Error");
    EXPECT_EQ(quillmar::testing::takeMissingTexts(),
              std::vector<std::string>{"Lang0409.ini [TEXT] IDS_KEYBOARD_A"});
}

// Only the first placeholder is replaced by the number and the rest is copied as it stands:
// "%s%s%n%d%x" for code 0x200 becomes "512" followed by "%s%n%d%x".
TEST_F(KeyNames, AHostileUnknownKeyTextIsNeverUsedAsAFormat) {
    const auto texts = english("UNKNOWN_KEY=%s%s%n%d%x\n");
    EXPECT_EQ(keyName(0x200, texts), "512%s%n%d%x");
}

TEST_F(KeyNames, LongNamesAreNotCut) {
    const std::string longName(1000, 'k');
    const auto texts = english("IDS_KEYBOARD_A=" + longName + "\n");
    EXPECT_EQ(keyName(0x01E, texts), longName);
}

// listEntryName takes a list position, not a key code. Positions 0, 103 and 110 have names, while
// 111, -1 and 0x8000 give an empty string, even though IDS_KEYBOARD_SYSREQ is supplied.
TEST_F(KeyNames, ListEntryNames) {
    const auto texts = english(
        "IDS_KEYBOARD_A=A\nIDS_KEYBOARD_RSHIFT=Right Shift\n"
        "IDS_KEYBOARD_ROLL_DOWN=Wheel down\nIDS_KEYBOARD_SYSREQ=Sys Req\n");
    EXPECT_EQ(listEntryName(0, texts), "A");
    EXPECT_EQ(listEntryName(103, texts), "Right Shift");
    EXPECT_EQ(listEntryName(110, texts), "Wheel down");
    EXPECT_EQ(listEntryName(111, texts), "");
    EXPECT_EQ(listEntryName(-1, texts), "");
    EXPECT_EQ(listEntryName(0x8000, texts), "");  // not the Sys Req row
}

// Swaps the process-wide texts for the test's own and puts the previous ones back at the end. The
// checks are EXPECTs, so a failure does not skip the restore. functionKeyName(2) reads
// FUNC_KEY_DESC3.
TEST_F(KeyNames, TheProcessWideTextsAreUsedByDefault) {
    const auto previous = languageTexts();
    installLanguageTexts(std::make_shared<const LanguageTexts>(
        english("IDS_KEYBOARD_A=A\nUNKNOWN_KEY=Key %d\nFUNC_KEY_DESC3=Lights\n")));
    EXPECT_EQ(keyName(0x01E), "A");
    EXPECT_EQ(keyName(0x201), "Key 513");
    EXPECT_EQ(listEntryName(0), "A");
    EXPECT_EQ(functionKeyName(2), "Lights");
    installLanguageTexts(previous);
}

}  // namespace
}  // namespace quillmar
