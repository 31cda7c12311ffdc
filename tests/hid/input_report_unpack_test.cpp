// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/report_descriptor.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Usages = std::vector<std::uint16_t>;

// Parses the descriptor and returns one top-level collection. Failures are recorded with non-fatal
// checks, and a default collection is returned instead of aborting, because gtest's fatal ASSERT
// macros can only be used in functions returning void. The caller's ASSERT on the item count then
// stops a broken test.
HidTopLevelCollection collectionOf(const Bytes& descriptor, std::size_t index = 0) {
    auto parsed = parseReportDescriptor(descriptor);
    EXPECT_TRUE(parsed.has_value());
    // The index is checked before indexing, so a descriptor with fewer collections gives a failure
    // rather than an out-of-range read.
    if (!parsed || parsed->collections.size() <= index) {
        ADD_FAILURE() << "no collection " << index;
        return {};
    }
    return parsed->collections[index];
}

TEST(UnpackInputReport, ConsumerReportGivesItsUsagesInOrder) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 1U);
    // Byte 0 is report ID 3, which is the ID of the consumer item. Each following pair is a
    // little-endian 16-bit slot: 0x03, 0x04 gives 0x0403. The all-zero second slot contributes 0.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0x03, 0x04, 0x00, 0x00}, items));
    EXPECT_TRUE(items[0].isDataSet);
    EXPECT_EQ(items[0].status, kHidStatusSuccess);
    EXPECT_EQ(items[0].usageList, (Usages{0x0403, 0}));

    // 0x10, 0x18 gives 0x1810, which is within 0..0x1FFF. 0x00, 0x20 gives 0x2000, which exceeds
    // the logical maximum, so that slot becomes 0 instead of a usage.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0x10, 0x18, 0x00, 0x20}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0x1810, 0x0000}))
        << "0x2000 lies outside the logical range 0..0x1FFF";

    // Two valid slots give two usages, in the order the slots appear in the report.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0xCD, 0x00, 0xE9, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0xCD, 0xE9}));
}

// The narrow consumer item has a single slot, so its report is the ID byte plus one 16-bit slot,
// and its list holds one entry.
TEST(UnpackInputReport, UsageBeyondANarrowConsumerRangeIsNotReported) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kNarrowConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 1U);
    // 0x01, 0x04 gives 0x0401, which lies outside this item's range and leaves the entry 0. 0xE9
    // below is inside the range and is reported.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0x01, 0x04}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0}));
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0xE9, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0xE9}));
}

// The usage list is rewritten on every report, not merged with the previous one.
TEST(UnpackInputReport, ReleaseReportGivesAnEmptyList) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x03, 0x03, 0x04, 0xE9, 0x00}, items));
    // Both usages set by the first report vanish once an all-zero report arrives.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x03, 0x00, 0x00, 0x00, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0, 0}));
}

// The consumer collection's only item carries report ID 3, so a report with ID 4 or 7 matches
// nothing. The call still returns true and touches no item.
TEST(UnpackInputReport, ReportIdMatchingNoItemChangesNoItem) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x03, 0x02, 0x04, 0x00, 0x00}, items));
    // A full copy is taken so that list, status and flag can each be compared after the
    // non-matching report.
    const std::vector<HidDataItem> before = items;
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x04, 0x03, 0x04, 0x00, 0x00}, items));
    ASSERT_EQ(items.size(), before.size());
    EXPECT_EQ(items[0].usageList, before[0].usageList);
    EXPECT_EQ(items[0].status, before[0].status);
    EXPECT_EQ(items[0].isDataSet, before[0].isDataSet);

    // On freshly built items a non-matching report leaves isDataSet false and the zero-filled list
    // from buildInputDataItems.
    std::vector<HidDataItem> fresh = buildInputDataItems(c);
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x07, 0x03, 0x04, 0x00, 0x00}, fresh));
    EXPECT_FALSE(fresh[0].isDataSet);
    EXPECT_EQ(fresh[0].usageList, (Usages{0, 0}));
}

// The boot keyboard has two button items sharing one unnumbered report. The modifier item's range
// is E0..E7 and the key array's is 0..0x65. Each list keeps only usages inside its own item's
// range.
TEST(UnpackInputReport, EachButtonItemKeepsOnlyTheUsagesOfItsRange) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kBootKeyboard);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 2U);
    // Left shift and right alt held, keys A (4) and B (5) down.
    const Bytes report = {0x00, 0x42, 0x00, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00};
    // Byte 0 is the counted ID byte, which is 0 for unnumbered reports. 0x42 sets bits 1 and 6,
    // giving 0xE0 + 1 = 0xE1 and 0xE0 + 6 = 0xE6. Bytes 3 and 4 fill the first two key slots.
    ASSERT_TRUE(unpackInputReport(c, report, items));
    // Expected lists have the item's full length of 14, with the found usages at the front and
    // zeros after them.
    Usages modifiers(14, 0);
    modifiers[0] = 0xE1;
    modifiers[1] = 0xE6;
    Usages keys(14, 0);
    keys[0] = 0x04;
    keys[1] = 0x05;
    EXPECT_EQ(items[0].usageList, modifiers);
    EXPECT_EQ(items[1].usageList, keys);
    EXPECT_TRUE(items[0].isDataSet);
    EXPECT_TRUE(items[1].isDataSet);
}

TEST(UnpackInputReport, ButtonItemWithEveryUsageOutsideItsRangeEndsEmpty) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kBootKeyboard);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // A previous report left something in the modifier list.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x00, 0xFF, 0x00, 0, 0, 0, 0, 0, 0}, items));
    ASSERT_EQ(items[0].usageList[7], 0xE7);
    // Only ordinary keys now: the modifier item's range E0..E7 holds none of them.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x00, 0x00, 0x00, 0x04, 0x29, 0, 0, 0, 0}, items));
    EXPECT_EQ(items[0].usageList.front(), 0);
    EXPECT_EQ(items[0].usageList, Usages(14, 0));
    EXPECT_TRUE(items[0].isDataSet);
}

TEST(UnpackInputReport, ArraySlotsOutsideTheLogicalRangeAreEmpty) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kBootKeyboard);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // 0x66 and 0xFF lie outside the key array's range and yield no usage. 0x2C, from the third
    // slot, is moved up to list position 0, so the list is compacted rather than keeping slot
    // positions.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x00, 0x00, 0x00, 0x66, 0xFF, 0x2C, 0, 0, 0}, items));
    EXPECT_EQ(items[1].usageList[0], 0x2C);
    EXPECT_EQ(items[1].usageList[1], 0);
}

TEST(UnpackInputReport, FullListHasNoTerminator) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // With both slots valid the list is completely full, and no trailing 0 is appended to end it.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x03, 0x01, 0x00, 0x02, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0x01, 0x02}));
}

TEST(UnpackInputReport, ShortButtonReportIsDecodedAsFarAsItGoes) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // Four bytes are one short of the five-byte consumer report. The complete first slot is still
    // decoded and the missing slot gives 0. The status reports the bad length, yet the call
    // returns true, unlike the value case below.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03, 0x03, 0x04, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0x0403, 0}));
    EXPECT_EQ(items[0].status, kHidStatusInvalidReportLength);
    // With only the ID byte, neither slot is present, so the list is reset to all zeros.
    EXPECT_TRUE(unpackInputReport(c, Bytes{0x03}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0, 0}));
}

TEST(UnpackInputReport, EmptyReportChangesNothing) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kConsumer);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // An empty report has no ID byte to match against, so the call succeeds and leaves every item
    // unset.
    EXPECT_TRUE(unpackInputReport(c, Bytes{}, items));
    EXPECT_FALSE(items[0].isDataSet);
}

TEST(UnpackInputReport, ValuesAreDecodedRawAndScaled) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kMouse);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 4U);
    // Left button, X +10, Y -127, wheel -1.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x00, 0x01, 0x0A, 0x81, 0xFF}, items));
    EXPECT_EQ(items[0].usageList, (Usages{1, 0, 0}));
    EXPECT_EQ(items[1].value, 0x0AU);
    EXPECT_EQ(items[1].scaledValue, 100);
    EXPECT_EQ(items[1].status, kHidStatusSuccess);
    EXPECT_EQ(items[2].value, 0x81U);
    EXPECT_EQ(items[2].scaledValue, -1270);
    EXPECT_EQ(items[2].status, kHidStatusSuccess);
    // The wheel declares no physical range.
    EXPECT_EQ(items[3].value, 0xFFU);
    // Without a physical range no scaled value can be derived, so the status flags that. The raw
    // value is still stored and the item is still marked set.
    EXPECT_EQ(items[3].status, kHidStatusBadLogPhyValues);
    for (const HidDataItem& item : items) {
        EXPECT_TRUE(item.isDataSet);
    }
}

TEST(UnpackInputReport, ValueOutsideTheLogicalRangeHasItsStatus) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kMouse);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // -128 lies below the logical minimum of -127. The raw byte is kept and only the status
    // signals the range error.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x00, 0x00, 0x80, 0x00, 0x00}, items));  // X = -128
    EXPECT_EQ(items[1].value, 0x80U);
    EXPECT_EQ(items[1].status, kHidStatusValueOutOfRange);
}

TEST(UnpackInputReport, ReportTooShortForAValueFails) {
    const HidTopLevelCollection c = collectionOf(test_descriptors::kMouse);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    // Three bytes cover the buttons and X but not Y. Unpacking returns false: earlier items are
    // set, Y gets the length status but stays unset, and the wheel is never reached.
    EXPECT_FALSE(unpackInputReport(c, Bytes{0x00, 0x01, 0x0A}, items));
    EXPECT_TRUE(items[0].isDataSet);
    EXPECT_EQ(items[1].value, 0x0AU);
    EXPECT_EQ(items[2].status, kHidStatusInvalidReportLength);
    EXPECT_FALSE(items[2].isDataSet);
    EXPECT_FALSE(items[3].isDataSet);
}

TEST(UnpackInputReport, VendorReportSetsItsValueItem) {
    // Collection index 1 is the vendor collection of the combined descriptor. Its report is 64
    // bytes including the ID byte 4, and the value is taken from byte 1.
    const HidTopLevelCollection c = collectionOf(test_descriptors::consumerAndVendor(), 1);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 1U);
    Bytes report(64, 0);
    report[0] = 0x04;
    report[1] = 0x5A;
    ASSERT_TRUE(unpackInputReport(c, report, items));
    EXPECT_EQ(items[0].value, 0x5AU);
    EXPECT_EQ(items[0].status, kHidStatusBadLogPhyValues);
    EXPECT_TRUE(items[0].isDataSet);
}

TEST(UnpackInputReport, ItemsOfAnotherReportIdKeepTheirContent) {
    // Two reports: 1 with a consumer array, 2 with another consumer array.
    const Bytes descriptor = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF,
                              0x03, 0x75, 0x10, 0x95, 0x01,                          //
                              0x85, 0x01, 0x19, 0x00, 0x2A, 0xFF, 0x03, 0x81, 0x00,  //
                              0x85, 0x02, 0x19, 0x00, 0x2A, 0xFF, 0x03, 0x81, 0x00, 0xC0};
    const HidTopLevelCollection c = collectionOf(descriptor);
    std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].maxUsageListLength, 2U);
    // Reports 1 and 2 each update only the item carrying their ID. The second report therefore
    // leaves item 0's list from the first report in place.
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x01, 0xE9, 0x00}, items));
    ASSERT_TRUE(unpackInputReport(c, Bytes{0x02, 0xEA, 0x00}, items));
    EXPECT_EQ(items[0].usageList, (Usages{0xE9, 0}));
    EXPECT_EQ(items[1].usageList, (Usages{0xEA, 0}));
}

}  // namespace
}  // namespace quillmar
