// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/assignment_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/language.h"
#include "macros/macro_keys.h"
#include "tests/records/test_language.h"
#include "tests/support/missing_texts.h"

namespace quillmar {
namespace {

// The quoted values keep their spaces, so a text is joined as label + KEY_PROMPT_SET + prompt +
// name + ")": "A" + ": set" + " (key: " + "Shift" + ")" gives "A: set (key: Shift)". UNKNOWN_KEY's
// %d prints an unnamed key code in decimal.
const char* const kTexts =
    "KEY_PROMPT_SET=: set\n"
    "KEY_PROMPT_SINGLE=\" (key: \"\n"
    "KEY_PROMPT_MACRO=\" (macro: \"\n"
    "KEY_PROMPT_MEDIA=\" (media: \"\n"
    "KEY_PROMPT_FUNCTION=\" (function: \"\n"
    "UNKNOWN_KEY=Key %d\n"
    "IDS_KEYBOARD_LSHIFT=Shift\n"
    "IDS_KEYBOARD_MOU_LEFT=Left button\n"
    "MEDIA_V_ADD_7=Volume up\n"
    "MEDIA_PALYER_1=Player\n"
    "FUNC_KEY_DESC1=Lock Win\n"
    "FUNC_KEY_DESC11=Eleventh\n";

MacroList macrosNamed() {
    // Identifiers 4 and 7 exist and 5 does not, so a macro record with value 5 gets an empty name;
    // the UTF-16 name of macro 7 is expected back in UTF-8.
    MacroList list(2);
    list[0].identifier = 4;
    list[0].name = u"Boss";
    list[1].identifier = 7;
    list[1].name = u"\u5B8F7";
    return list;
}

struct DescribeCase {
    const char* name;
    // A raw 16-bit number rather than the enum, so a type with no enumerator (9) can be given.
    std::uint16_t type;
    std::int32_t value;
    const char* text;
    // Whether describeAssignment reports the key as carrying an assignment.
    bool assigned;
};

class Describe : public ::testing::TestWithParam<DescribeCase> {
protected:
    // Each case gets its own language made from kTexts.
    test::TestLanguage language_{kTexts};
};

TEST_P(Describe, TextAndAssignedFlag) {
    const DescribeCase& c = GetParam();
    KeyFunctionRecord record;
    record.type = static_cast<KeyFunctionType>(c.type);
    record.value = c.value;
    // A G-key identifier (gKeyIdentifier(256) is 0x0301); none of the expected texts mention it.
    record.extra = 0x0301;
    const AssignmentText result = describeAssignment("A", record, macrosNamed(), language_.texts());
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.assigned, c.assigned);
}

// Default gives the bare label and assigned false whatever its value; every other type, 9
// included, adds ": set" and is assigned. SingleKey, Macro, Media and FunctionKey also add a name
// in parentheses: media 6 reads MEDIA_V_ADD_7 and media 0 reads MEDIA_PALYER_1, function 0 reads
// FUNC_KEY_DESC1 and 10 reads FUNC_KEY_DESC11. An index outside the list (18, -3, 11) leaves the
// parentheses empty.
INSTANTIATE_TEST_SUITE_P(
    Records, Describe,
    ::testing::Values(
        DescribeCase{"Default", 0, 0, "A", false},
        DescribeCase{"DefaultWithAValue", 0, 9, "A", false},
        DescribeCase{"Disabled", 1, 0, "A: set", true},
        DescribeCase{"SingleKey", 2, 0x02A, "A: set (key: Shift)", true},
        DescribeCase{"SingleMouseKey", 2, 0x171, "A: set (key: Left button)", true},
        DescribeCase{"SingleKeyWithoutAName", 2, 0x064, "A: set (key: Key 100)", true},
        DescribeCase{"SingleKeyBeyondKeyCodes", 2, 0x1002A, "A: set (key: Key 65578)", true},
        DescribeCase{"LaunchProgram", 3, 64, "A: set", true},
        DescribeCase{"Macro", 4, 4, "A: set (macro: Boss)", true},
        DescribeCase{"MacroWithAChineseName", 4, 7,
                     "A: set (macro: \xE5\xAE\x8F"
                     "7)",
                     true},
        DescribeCase{"DeletedMacro", 4, 5, "A: set (macro: )", true},
        DescribeCase{"StopMacro", 5, 0, "A: set", true},
        DescribeCase{"TextBlock", 6, 0, "A: set", true},
        DescribeCase{"Media", 7, 6, "A: set (media: Volume up)", true},
        DescribeCase{"FirstMedia", 7, 0, "A: set (media: Player)", true},
        DescribeCase{"MediaBeyondTheList", 7, 18, "A: set (media: )", true},
        DescribeCase{"MediaNegative", 7, -3, "A: set (media: )", true},
        DescribeCase{"FirstFunction", 8, 0, "A: set (function: Lock Win)", true},
        DescribeCase{"LastFunction", 8, 10, "A: set (function: Eleventh)", true},
        DescribeCase{"FunctionBeyondTheList", 8, 11, "A: set (function: )", true},
        DescribeCase{"UnknownType", 9, 1, "A: set", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DescribeAssignment, AMissingLanguageTextShowsTheErrorMarker) {
    test::TestLanguage language("KEY_PROMPT_SET=: set\n");
    const KeyFunctionRecord record{KeyFunctionType::StopMacro, 0, 0};
    // StopMacro needs only KEY_PROMPT_SET, so this call reports no missing text.
    EXPECT_EQ(describeAssignment("G3", record, MacroList{}, language.texts()).text, "G3: set");
    const KeyFunctionRecord media{KeyFunctionType::Media, 0, 6};
    // Each missing text shows as the marker, so "B" + ": set" + marker (prompt) + marker (name) +
    // ")" gives the expected string.
    EXPECT_EQ(describeAssignment("B", media, MacroList{}, language.texts()).text,
              "B: set#Error#Error)");
    // The media name is looked up before the prompt, hence this order.
    EXPECT_EQ(quillmar::testing::takeMissingTexts(),
              (std::vector<std::string>{"Lang0409.ini [TEXT] MEDIA_V_ADD_7",
                                        "Lang0409.ini [TEXT] KEY_PROMPT_MEDIA"}));
}

TEST(DescribeAssignment, TheLookupGivesTheMacroName) {
    test::TestLanguage language(kTexts);
    const KeyFunctionRecord record{KeyFunctionType::Macro, 0, 12};
    std::int32_t asked = 0;
    // This overload takes a lookup callback instead of a MacroList; the callback receives the
    // record's value.
    const AssignmentText result = describeAssignment(
        "Q", record,
        [&](std::int32_t id) {
            asked = id;
            return std::string("Twelve");
        },
        language.texts());
    EXPECT_EQ(asked, 12);
    EXPECT_EQ(result.text, "Q: set (macro: Twelve)");
    // An empty lookup gives an empty name instead of failing.
    EXPECT_EQ(describeAssignment("Q", record, MacroNameLookup{}, language.texts()).text,
              "Q: set (macro: )");
}

TEST(DescribeAssignment, WithTheShippedEnglishTexts) {
    // The environment must name the source tree; this test reads the language file shipped under
    // its data folder.
    const char* source = std::getenv("QUILLMAR_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const LanguageTexts texts(
        LanguageSetup{std::filesystem::path(source) / "data", UserRegistryKey{},
                      [] { return std::uint16_t{kLanguageEnglish}; }, std::nullopt});
    const KeyFunctionRecord record{KeyFunctionType::Macro, 0, 4};
    const AssignmentText result = describeAssignment("A", record, macrosNamed(), texts);
    // KEY_PROMPT_SET ": changed" and KEY_PROMPT_MACRO " (macro: " (in quotes, which keep the
    // space) as the shipped English file has them.
    EXPECT_EQ(result.text, "A: changed (macro: Boss)");
}

TEST(DescribeAssignment, GKeyLabels) {
    // The label is "G" followed by the number.
    EXPECT_EQ(gKeyLabel(1), "G1");
    EXPECT_EQ(gKeyLabel(9), "G9");
}

}  // namespace
}  // namespace quillmar
