// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "macros/macro_naming.h"
#include "tests/records/default_key_tables.h"

namespace quillmar {
namespace {

// The macro has only an identifier and a new flag; every other field keeps its default.
MacroBlock macro(std::uint16_t id, bool isNew = false) {
    MacroBlock block;
    block.identifier = id;
    block.newFlag = isNew ? 1 : 0;
    return block;
}

// A Macro-type record: the value holds the macro identifier, and extra is carried along unchanged.
KeyFunctionRecord macroRecord(std::int32_t value, std::uint16_t extra = 0) {
    return {KeyFunctionType::Macro, extra, value};
}

// One record before and after reconcileMacroKeys. The name becomes the test's suffix through the
// lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct ReconcileCase {
    const char* name;
    KeyFunctionRecord before;
    KeyFunctionRecord after;
};

// The edited list: identifiers 6 (new, at position 0), 2 and 3 (new).
MacroList editedList() {
    // The new flag marks macros added while editing, so a key record that names identifier 3
    // cannot mean the new macro 3.
    return {macro(6, true), macro(2), macro(3, true)};
}

class Reconcile : public ::testing::TestWithParam<ReconcileCase> {};

TEST_P(Reconcile, Record) {
    const ReconcileCase& c = GetParam();
    std::vector<KeyFunctionRecord> records{c.before};
    MacroList list = editedList();
    reconcileMacroKeys(records, list);
    EXPECT_EQ(records[0], c.after);
}

// A Macro record keeps its type only when its value names a macro in the list that is not new. A
// deleted identifier (4), one taken by a new macro (3) and one not in the list (9) all turn
// Default, with extra and value left as they were. Value 0 becomes the first macro's identifier
// (6). Records of other types are not touched.
INSTANTIATE_TEST_SUITE_P(
    Records, Reconcile,
    ::testing::Values(
        ReconcileCase{"KeptMacro", macroRecord(2, 5), macroRecord(2, 5)},
        ReconcileCase{"DeletedMacro", macroRecord(4, 5), {KeyFunctionType::Default, 5, 4}},
        ReconcileCase{
            "IdentifierTakenByANewMacro", macroRecord(3), {KeyFunctionType::Default, 0, 3}},
        ReconcileCase{"ValueZeroTakesTheFirstMacro", macroRecord(0), macroRecord(6)},
        ReconcileCase{
            "GKeyIdentifierStays", macroRecord(9, 0x1302), {KeyFunctionType::Default, 0x1302, 9}},
        ReconcileCase{"OtherTypesAreLeftAlone",
                      {KeyFunctionType::SingleKey, 0, 4},
                      {KeyFunctionType::SingleKey, 0, 4}},
        ReconcileCase{
            "MediaIsLeftAlone", {KeyFunctionType::Media, 0, 0}, {KeyFunctionType::Media, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReconcileMacroKeys, NewFlagsAreClearedAndTheOrderKept) {
    // Four default records; reconcileMacroKeys clears newFlag on every macro and keeps the list in
    // its order.
    std::vector<KeyFunctionRecord> records(4);
    MacroList list = editedList();
    reconcileMacroKeys(records, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].identifier, 6);
    EXPECT_EQ(list[1].identifier, 2);
    EXPECT_EQ(list[2].identifier, 3);
    for (const MacroBlock& block : list) {
        EXPECT_EQ(block.newFlag, 0);
    }
}

// A Macro record of value 0 with an empty list stays 0 and plays macro 0.
TEST(ReconcileMacroKeys, ValueZeroWithAnEmptyList) {
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // With no macros there is no first identifier to give value 0, so the record stays 0, and its
    // key table entry carries 0 as its third field.
    block[0x1E] = macroRecord(0);
    MacroList list;
    reconcileMacroKeys(block, list);
    EXPECT_EQ(block[0x1E], macroRecord(0));
    const auto& defaults = test::factoryKeyTable();
    const KeyTable table = buildKeyTable(block, list, defaults, 128);
    EXPECT_EQ(keyTableEntryAt(table, test::positionOfKey(defaults, 0x1E)),
              (KeyTableEntry{5, 1, 0}));
}

// Three macros 1, 2, 3; 2 is deleted and a new macro added in the same dialog: it takes
// identifier 2, and the key that played the deleted macro is released on Apply.
TEST(ReconcileMacroKeys, ADeletedIdentifierReusedByANewMacroReleasesItsKeys) {
    MacroList list{macro(1), macro(2), macro(3)};
    // Deleting macro 2 frees identifier 2, so newMacroBlock gives it to the added macro and marks
    // that macro new.
    list.erase(list.begin() + 1);
    MacroNameCounter counter{4};
    const auto added = newMacroBlock(list, counter, u"Macro");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->identifier, 2);
    EXPECT_EQ(added->newFlag, 1);
    list.push_back(*added);

    KeyFunctionBlock block = resetKeyFunctionBlock();
    // Key 0x1E still names 2, which now belongs to the new macro, so it turns Default. Key 0x30
    // names the kept macro 3 and stays as it is.
    block[0x1E] = macroRecord(2);
    block[0x30] = macroRecord(3);
    reconcileMacroKeys(block, list);
    EXPECT_EQ(block[0x1E].type, KeyFunctionType::Default);
    EXPECT_EQ(block[0x30], macroRecord(3));
    EXPECT_EQ(list[2].newFlag, 0);
}

TEST(ReconcileMacroKeys, RecordsKeptAsBytes) {
    // Two blocks of records as the settings image keeps them.
    std::vector<std::uint8_t> bytes(2 * kKeyFunctionBlockSize + 7, 0xAB);
    std::vector<KeyFunctionRecord> records(2 * kKeyFunctionRecordsPerBlock);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Types cycle through i % 10 and values through i % 8, so the two blocks mix record types
        // and macro values.
        records[i] = {static_cast<KeyFunctionType>(i % 10), static_cast<std::uint16_t>(i),
                      static_cast<std::int32_t>(i % 8), 1, 2};
        records[i].toBytes(std::span(bytes).subspan(16 * i).first<16>());
    }
    MacroList byRecord = editedList();
    MacroList byBytes = editedList();
    reconcileMacroKeys(records, byRecord);
    // Reconciling the byte span must change the records and the list exactly as reconciling the
    // record vector does.
    reconcileMacroKeys(std::span(bytes), byBytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(KeyFunctionRecord::fromBytes(std::span(bytes).subspan(16 * i).first<16>()),
                  records[i])
            << i;
    }
    EXPECT_EQ(byBytes, byRecord);
    // The trailing bytes that make no whole record are left alone.
    for (std::size_t i = 2 * kKeyFunctionBlockSize; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], 0xAB);
    }
}

TEST(MacroLookups, PositionAndName) {
    MacroList list{macro(5), macro(9), macro(2)};
    list[1].name = u"Nine";
    // macroPosition gives the list index, and 0 for an identifier not in the list (4), the same as
    // for the first macro. macroName gives UTF-8, and empty text for an identifier not in the
    // list.
    EXPECT_EQ(macroPosition(list, 9), 1);
    EXPECT_EQ(macroPosition(list, 2), 2);
    EXPECT_EQ(macroPosition(list, 5), 0);
    EXPECT_EQ(macroPosition(list, 4), 0);
    EXPECT_EQ(macroName(list, 9), "Nine");
    EXPECT_EQ(macroName(list, 4), "");
    EXPECT_EQ(macroIdentifiers(list), (std::vector<std::uint16_t>{5, 9, 2}));
    // 1 is the lowest identifier not used by 5, 9 or 2.
    EXPECT_EQ(lowestFreeMacroIdentifier(list), 1);
}

TEST(MacroLookups, BuildKeyTableWithAList) {
    const MacroList list{macro(5), macro(9), macro(2)};
    KeyFunctionBlock block = resetKeyFunctionBlock();
    block[0x1E] = macroRecord(2);
    const auto& defaults = test::factoryKeyTable();
    // A list gives the same table as the vector of its identifiers in list order.
    EXPECT_EQ(buildKeyTable(block, list, defaults, 128),
              buildKeyTable(block, std::vector<std::uint16_t>{5, 9, 2}, defaults, 128));
    EXPECT_EQ(keyTableEntryAt(buildKeyTable(block, list, defaults, 128),
                              test::positionOfKey(defaults, 0x1E)),
              (KeyTableEntry{5, 1, 2}));
}

}  // namespace
}  // namespace quillmar
