// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_naming.h"

#include <gtest/gtest.h>

#include "tests/records/test_language.h"

namespace quillmar {
namespace {

// Builds one macro for each identifier and name pair; all other fields keep their defaults.
MacroList listWith(std::initializer_list<std::pair<std::uint16_t, std::u16string>> macros) {
    MacroList list;
    for (const auto& [id, name] : macros) {
        MacroBlock block;
        block.identifier = id;
        block.name = name;
        list.push_back(block);
    }
    return list;
}

TEST(NewMacroBlock, TakesTheLowestFreeIdentifier) {
    MacroNameCounter counter;
    // Identifiers {1, 2, 4} leave 3 as the lowest free; {2} leaves 1, and an empty list gives 1.
    const auto block = newMacroBlock(listWith({{1, u"a"}, {2, u"b"}, {4, u"c"}}), counter, u"M");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->identifier, 3);
    EXPECT_EQ(newMacroBlock(listWith({{2, u"a"}}), counter, u"M")->identifier, 1);
    EXPECT_EQ(newMacroBlock(MacroList{}, counter, u"M")->identifier, 1);
}

TEST(NewMacroBlock, IsANewEmptyMacroThatPlaysOnce) {
    MacroNameCounter counter;
    // A default counter names the first macro with the prefix followed by 1.
    const auto block = newMacroBlock(MacroList{}, counter, u"Macro");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->name, u"Macro1");
    EXPECT_EQ(block->cycles, 1);
    EXPECT_EQ(block->newFlag, 1);
    EXPECT_TRUE(block->actions.empty());
}

TEST(NewMacroBlock, NoneWhenAllHundredIdentifiersAreTaken) {
    MacroList list;
    for (std::uint16_t id = 1; id <= 100; ++id) {
        MacroBlock block;
        block.identifier = id;
        list.push_back(block);
    }
    MacroNameCounter counter{5};
    // When identifiers 1 to 100 are all taken, no block is made and the counter does not advance.
    EXPECT_FALSE(newMacroBlock(list, counter, u"M"));
    EXPECT_EQ(counter.next, 5);
    // Identifiers outside 1..100 (from a damaged file) free nothing and break nothing.
    list[99].identifier = 0xFFFF;
    // Out-of-range 0xFFFF frees slot 100, and the value itself causes no error.
    EXPECT_EQ(newMacroBlock(list, counter, u"M")->identifier, 100);
}

TEST(MacroNaming, TheCounterRestartsWhenTheListIsEmpty) {
    MacroNameCounter counter{7};
    // An empty list restarts the count at 1, whatever the counter held. With a non-empty list the
    // counter keeps counting from where it was.
    EXPECT_EQ(nextMacroName(MacroList{}, counter, u"Macro"), u"Macro1");
    EXPECT_EQ(counter.next, 2);
    const MacroList one = listWith({{1, u"Other"}});
    EXPECT_EQ(nextMacroName(one, counter, u"Macro"), u"Macro2");
    EXPECT_EQ(nextMacroName(one, counter, u"Macro"), u"Macro3");
    counter.next = 9;
    EXPECT_EQ(nextMacroName(one, counter, u"Macro"), u"Macro9");  // the list is not empty
}

TEST(MacroNaming, NamesThatBeginAnExistingNameArePassedOver) {
    // "Macro1" begins "Macro1"; "Macro2" begins "macro2 copy" (case aside); "Macro3" begins
    // nothing.
    const MacroList list = listWith({{1, u"Macro1"}, {2, u"macro2 copy"}, {3, u"Mac"}});
    MacroNameCounter counter;
    // A candidate is passed over when it begins an existing name, ignoring case. Macro1 and Macro2
    // are passed over, so Macro3 is taken and the counter ends at 4.
    EXPECT_EQ(nextMacroName(list, counter, u"Macro"), u"Macro3");
    EXPECT_EQ(counter.next, 4);  // every produced name counts, passed over or not
}

TEST(MacroNaming, AShortNumberIsPassedOverWhenALongerOneBeginsWithIt) {
    const MacroList list = listWith({{1, u"Macro10"}});
    MacroNameCounter counter;
    // Macro1 begins Macro10 and is passed over. From 10, Macro10 matches exactly, so the next name
    // is Macro11.
    EXPECT_EQ(nextMacroName(list, counter, u"Macro"), u"Macro2");
    counter.next = 10;
    EXPECT_EQ(nextMacroName(list, counter, u"Macro"), u"Macro11");
}

TEST(MacroNaming, AnEmptyPrefixGivesNumbers) {
    // "1" begins "1" and "2" begins "23".
    const MacroList list = listWith({{1, u"1"}, {2, u"23"}});
    MacroNameCounter counter;
    // 1 and 2 are passed over, so the first name is 3, then 4.
    EXPECT_EQ(nextMacroName(list, counter, u""), u"3");
    EXPECT_EQ(nextMacroName(list, counter, u""), u"4");
}

TEST(MacroNaming, ThePrefixIsTheLanguageText) {
    // The prefix comes from the language's MACRO_NEW_PREFIX text.
    test::TestLanguage language("MACRO_NEW_PREFIX=\xE5\xAE\x8F\n");
    MacroNameCounter counter;
    const auto block = newMacroBlock(MacroList{}, counter, language.texts());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->name, u"\u5B8F1");
}

TEST(MacroNaming, AHostilePrefixIsTakenLiterally) {
    // Percent signs in the prefix stay as they are in the name; they are never read as a format.
    test::TestLanguage language("MACRO_NEW_PREFIX=%s%n%d\n");
    MacroNameCounter counter;
    EXPECT_EQ(newMacroBlock(MacroList{}, counter, language.texts())->name, u"%s%n%d1");
}

TEST(MacroNaming, ListsOfManyNumberedNamesStillFindAName) {
    MacroList list;
    for (std::uint16_t id = 1; id <= 99; ++id) {
        MacroBlock block;
        block.identifier = id;
        // Macro1 to Macro99 are taken, and each number up to 99 begins an existing name. Macro100
        // begins none, so it is the first name free, and 100 is the free identifier.
        block.name = numberedMacroName(u"Macro", id);
        list.push_back(block);
    }
    MacroNameCounter counter;
    const auto block = newMacroBlock(list, counter, u"Macro");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->name, u"Macro100");
    EXPECT_EQ(block->identifier, 100);
}

}  // namespace
}  // namespace quillmar
