// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Non-fatal check, so a parse failure yields an empty descriptor; the test's following ASSERT on
// collections then stops it cleanly.
HidReportDescriptor parsed(const Bytes& bytes) {
    auto descriptor = parseReportDescriptor(bytes);
    EXPECT_TRUE(descriptor.has_value());
    return descriptor.value_or(HidReportDescriptor{});
}

TEST(ReportDescriptor, VendorCollectionHas64ByteReportsWithId4) {
    const HidReportDescriptor d = parsed(test_descriptors::kVendor);
    EXPECT_TRUE(d.usesReportIds);
    ASSERT_EQ(d.collections.size(), 1U);
    const HidTopLevelCollection& c = d.collections[0];
    EXPECT_EQ(c.reportIds, (std::vector<std::uint8_t>{4}));
    EXPECT_TRUE(c.hasReportId(4));
    EXPECT_FALSE(c.hasReportId(3));
    // Report byte lengths count the report ID byte. For example, 64 here covers the ID 4 byte plus
    // the data.
    const HidCaps caps = c.capabilities();
    EXPECT_EQ(caps.usagePage, 0xFF1C);
    EXPECT_EQ(caps.usage, 0x92);
    EXPECT_EQ(caps.inputReportByteLength, 64);
    EXPECT_EQ(caps.outputReportByteLength, 64);
    EXPECT_EQ(caps.featureReportByteLength, 0);
    EXPECT_EQ(caps.numberInputButtonCaps, 0);
    EXPECT_EQ(caps.numberInputValueCaps, 1);
    EXPECT_EQ(caps.numberOutputValueCaps, 1);
}

TEST(ReportDescriptor, ConsumerCollectionIsOneButtonArray) {
    const HidReportDescriptor d = parsed(test_descriptors::kConsumer);
    ASSERT_EQ(d.collections.size(), 1U);
    const HidTopLevelCollection& c = d.collections[0];
    const HidCaps caps = c.capabilities();
    EXPECT_EQ(caps.usagePage, 0x0C);
    EXPECT_EQ(caps.usage, 0x01);
    // 5 is the ID byte plus two 16-bit array slots. This matches the two-entry usage list built
    // below.
    EXPECT_EQ(caps.inputReportByteLength, 5);
    EXPECT_EQ(caps.outputReportByteLength, 0);
    EXPECT_EQ(caps.numberInputButtonCaps, 1);
    EXPECT_EQ(caps.numberInputValueCaps, 0);
    ASSERT_EQ(c.fields.size(), 1U);
    EXPECT_TRUE(c.fields[0].hasRange);
    EXPECT_EQ(c.fields[0].usageMin, 0);
    EXPECT_EQ(c.fields[0].usageMax, 0x1FFF);
    EXPECT_EQ(c.fields[0].logicalMax, 0x1FFF);

    // Built items start zero-filled with success status and stay unset until a report is unpacked.
    const std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 1U);
    EXPECT_TRUE(items[0].isButtonData);
    EXPECT_EQ(items[0].usagePage, 0x0C);
    EXPECT_EQ(items[0].reportId, 3);
    EXPECT_EQ(items[0].usageMin, 0);
    EXPECT_EQ(items[0].usageMax, 0x1FFF);
    EXPECT_EQ(items[0].maxUsageListLength, 2U);
    EXPECT_EQ(items[0].usageList, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(items[0].status, kHidStatusSuccess);
    EXPECT_FALSE(items[0].isDataSet);
}

TEST(ReportDescriptor, BootKeyboardCountsTheIdByteAlthoughReportsAreUnnumbered) {
    const HidReportDescriptor d = parsed(test_descriptors::kBootKeyboard);
    EXPECT_FALSE(d.usesReportIds);
    ASSERT_EQ(d.collections.size(), 1U);
    const HidTopLevelCollection& c = d.collections[0];
    // A single 0 entry stands for the one unnumbered report.
    EXPECT_EQ(c.reportIds, (std::vector<std::uint8_t>{0}));
    const HidCaps caps = c.capabilities();
    EXPECT_EQ(caps.usagePage, 0x01);
    EXPECT_EQ(caps.usage, 0x06);
    // 9 is 8 data bytes plus an ID byte counted even though the reports carry no ID.
    EXPECT_EQ(caps.inputReportByteLength, 9);
    EXPECT_EQ(caps.outputReportByteLength, 2);
    EXPECT_EQ(caps.numberInputButtonCaps, 2);
    EXPECT_EQ(caps.numberInputValueCaps, 0);
    EXPECT_EQ(caps.numberOutputButtonCaps, 1);

    const std::vector<HidDataItem> items = buildInputDataItems(c);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].usageMin, 0xE0);
    EXPECT_EQ(items[0].usageMax, 0xE7);
    EXPECT_EQ(items[1].usageMin, 0x00);
    EXPECT_EQ(items[1].usageMax, 0x65);
    for (const HidDataItem& item : items) {
        EXPECT_EQ(item.usagePage, 0x07);
        EXPECT_EQ(item.maxUsageListLength, 14U);  // 8 modifier bits + 6 key slots
        EXPECT_EQ(item.usageList.size(), 14U);
    }
}

// Collections keep their descriptor order, which is why the vendor collection is found at index 1.
TEST(ReportDescriptor, TwoTopLevelCollectionsOnOneNodeKeepDescriptorOrder) {
    const HidReportDescriptor d = parsed(test_descriptors::consumerAndVendor());
    ASSERT_EQ(d.collections.size(), 2U);
    EXPECT_EQ(d.collections[0].usagePage, 0x0C);
    EXPECT_EQ(d.collections[0].reportIds, (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(d.collections[1].usagePage, 0xFF1C);
    EXPECT_EQ(d.collections[1].reportIds, (std::vector<std::uint8_t>{4}));
    EXPECT_EQ(d.collections[1].capabilities().inputReportByteLength, 64);
}

// Buttons come first as one button item, then one value item per usage in usage order.
TEST(ReportDescriptor, MouseValuesGiveOneItemPerUsageAfterTheButtons) {
    const HidReportDescriptor d = parsed(test_descriptors::kMouse);
    ASSERT_EQ(d.collections.size(), 1U);
    const HidCaps caps = d.collections[0].capabilities();
    EXPECT_EQ(caps.inputReportByteLength, 5);
    EXPECT_EQ(caps.numberInputButtonCaps, 1);
    EXPECT_EQ(caps.numberInputValueCaps, 3);  // X, Y named alone, and the wheel
    const std::vector<HidDataItem> items = buildInputDataItems(d.collections[0]);
    ASSERT_EQ(items.size(), 4U);
    EXPECT_TRUE(items[0].isButtonData);
    EXPECT_EQ(items[0].usagePage, 0x09);
    EXPECT_EQ(items[1].usage, 0x30);
    EXPECT_EQ(items[2].usage, 0x31);
    EXPECT_EQ(items[3].usage, 0x38);
    EXPECT_FALSE(items[1].isButtonData);
    EXPECT_EQ(d.collections[0].fields[2].logicalMin, -127);
    EXPECT_EQ(d.collections[0].fields[2].physicalMin, -1270);
}

// A usage range with Report Count 4 forms a single value cap but expands into four items. Each
// item takes the next usage from 0x10 onward.
TEST(ReportDescriptor, ValueRangeGivesOneItemPerUsage) {
    const Bytes bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // vendor page, application
                         0x19, 0x10, 0x29, 0x13,                    // usages 0x10..0x13
                         0x75, 0x08, 0x95, 0x04, 0x81, 0x02,        // 4 bytes, variable
                         0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    EXPECT_EQ(d.collections[0].capabilities().numberInputValueCaps, 1);
    const std::vector<HidDataItem> items = buildInputDataItems(d.collections[0]);
    ASSERT_EQ(items.size(), 4U);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].usage, 0x10 + i);
        EXPECT_EQ(items[i].usagePage, 0xFF00);
    }
}

// Each length is that of the largest report of its kind, plus the ID byte. Input is max(7, 31) + 1
// = 32 and feature is 16 + 1 = 17. With no output report the output length stays 0; no lone ID
// byte is counted.
TEST(ReportDescriptor, LargestReportOfTheCollectionSetsTheLength) {
    const Bytes bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  //
                         0x75, 0x08, 0x09, 0x01,                    //
                         0x85, 0x01, 0x95, 0x07, 0x81, 0x02,        // report 1: 7 bytes
                         0x85, 0x02, 0x95, 0x1F, 0x81, 0x02,        // report 2: 31 bytes
                         0x85, 0x05, 0x95, 0x10, 0xB1, 0x02,        // report 5: 16-byte feature
                         0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    // Report IDs are listed in the order they first appear in the descriptor.
    EXPECT_EQ(d.collections[0].reportIds, (std::vector<std::uint8_t>{1, 2, 5}));
    const HidCaps caps = d.collections[0].capabilities();
    EXPECT_EQ(caps.inputReportByteLength, 32);
    EXPECT_EQ(caps.featureReportByteLength, 17);
    EXPECT_EQ(caps.outputReportByteLength, 0);
}

// A four-byte Usage item carries its own page in the upper 16 bits. That page overrides the global
// page for this field, while the collection keeps page 0x01.
TEST(ReportDescriptor, ExtendedUsageKeepsItsOwnPage) {
    const Bytes bytes = {0x05, 0x01, 0x09, 0x80, 0xA1, 0x01,  // desktop, system control
                         0x0B, 0xE9, 0x00, 0x0C, 0x00,        // Usage (Consumer: Volume Up)
                         0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                         0x01, 0x81, 0x02, 0x75, 0x07, 0x81, 0x01,  // padding
                         0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    ASSERT_EQ(d.collections[0].fields.size(), 2U);
    EXPECT_EQ(d.collections[0].fields[0].usagePage, 0x0C);
    EXPECT_EQ(d.collections[0].fields[0].usages, (std::vector<std::uint16_t>{0xE9}));
    EXPECT_EQ(d.collections[0].usagePage, 0x01);
}

TEST(ReportDescriptor, UsagePageIsTakenAtTheMainItem) {
    // The usage comes before its page; the page in force at the Input item applies.
    const Bytes bytes = {0x09, 0x01, 0x05, 0x0C, 0xA1, 0x01,                          //
                         0x09, 0xCD, 0x05, 0x0C, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02,  //
                         0xC0};
    // The collection's own page likewise comes from the page in force when the Collection item is
    // reached.
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    EXPECT_EQ(d.collections[0].usagePage, 0x0C);
    EXPECT_EQ(d.collections[0].fields[0].usagePage, 0x0C);
}

// The size, count and page set between Push and Pop are discarded. The field therefore uses the
// values saved at Push: size 8, count 2 and page 0x0C.
TEST(ReportDescriptor, PushAndPopRestoreTheGlobalState) {
    const Bytes bytes = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  //
                         0x75, 0x08, 0x95, 0x02,              // size 8, count 2
                         0xA4,                                // Push
                         0x75, 0x10, 0x95, 0x04, 0x05, 0x01,  // size 16, count 4, page 1
                         0xB4,                                // Pop
                         0x09, 0xE9, 0x81, 0x02,              // consumer, 2 x 8 bits
                         0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    ASSERT_EQ(d.collections[0].fields.size(), 1U);
    EXPECT_EQ(d.collections[0].fields[0].reportSize, 8U);
    EXPECT_EQ(d.collections[0].fields[0].reportCount, 2U);
    EXPECT_EQ(d.collections[0].fields[0].usagePage, 0x0C);
}

// The long item is skipped using its declared data size, and the delimited usages do not disturb
// the layout. Two 1-bit inputs and 6 bits of padding make 1 data byte, plus the counted ID byte,
// for a length of 2.
TEST(ReportDescriptor, LongItemsAndDelimitersAreSkipped) {
    Bytes bytes = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0xFE, 0x03, 0x10, 0xAA, 0xBB,
                   0xCC,                                // long item with 3 data bytes
                   0xA9, 0x01, 0x09, 0xE9, 0x09, 0xEA,  // Delimiter open, two usages
                   0xA9, 0x00,                          // Delimiter close
                   0x75, 0x01, 0x95, 0x02, 0x81, 0x02, 0x95, 0x06, 0x81, 0x01, 0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    EXPECT_EQ(d.collections[0].capabilities().inputReportByteLength, 2);
}

// 0xFF, read signed, would be -1. Because the logical minimum is not negative, the maximum is read
// unsigned as 255.
TEST(ReportDescriptor, UnsignedLogicalMaximumWhenTheMinimumIsNotNegative) {
    const Bytes bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x25,
                         0xFF, 0x75, 0x08, 0x95, 0x01, 0x09, 0x01, 0x81, 0x02, 0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    EXPECT_EQ(d.collections[0].fields[0].logicalMin, 0);
    EXPECT_EQ(d.collections[0].fields[0].logicalMax, 255);
}

// A physical collection at the top and an application nested in another application both fail to
// form a top-level collection. The nested field is credited to the outer application with usage
// 0x06.
TEST(ReportDescriptor, OnlyApplicationCollectionsAtTheTopAreTopLevel) {
    const Bytes bytes = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x00,  // physical collection at the top
                         0x09, 0xE9, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0,  //
                         0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,  // application collection
                         0xA1, 0x01,                          // nested application: not top level
                         0x09, 0x30, 0x81, 0x02, 0xC0, 0xC0};
    const HidReportDescriptor d = parsed(bytes);
    ASSERT_EQ(d.collections.size(), 1U);
    EXPECT_EQ(d.collections[0].usage, 0x06);
    ASSERT_EQ(d.collections[0].fields.size(), 1U);
    EXPECT_EQ(d.collections[0].fields[0].usages, (std::vector<std::uint16_t>{0x30}));
    EXPECT_EQ(d.collections[0].capabilities().inputReportByteLength, 3);  // after the first byte
}

// An empty descriptor parses successfully with no collections, which is distinct from the failure
// a malformed one gives.
TEST(ReportDescriptor, EmptyDescriptorHasNoCollections) {
    const auto d = parseReportDescriptor({});
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->collections.empty());
}

// name is also the gtest parameter name, so it must consist of characters gtest accepts in test
// names.
struct MalformedCase {
    std::string name;
    Bytes bytes;
};

// Opens depth application collections and then closes them all, so only the depth varies. 32 is
// accepted and 40 refused.
Bytes nested(std::size_t depth) {
    Bytes bytes = {0x05, 0x01, 0x09, 0x06};
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.insert(bytes.end(), {0xA1, 0x01});
    }
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.push_back(0xC0);
    }
    return bytes;
}

// Appends two-byte local items to the keyboard descriptor until its size passes 4096 bytes. The
// size alone must then cause the refusal.
Bytes oversized() {
    Bytes bytes = test_descriptors::kBootKeyboard;
    while (bytes.size() <= 4096) {
        bytes.insert(bytes.end(), {0x09, 0x01});  // harmless local items
    }
    return bytes;
}

// Each case must make parsing fail outright. The cases cover truncated items, unbalanced
// collections and Push/Pop, excessive depth, report IDs of 0 or above 255, oversized fields, a
// reversed usage range, and mixed numbered and unnumbered reports. For example, 255 bits times
// 12288 is 3,133,440 bits, or 391,680 bytes, well beyond 65535.
std::vector<MalformedCase> malformedCases() {
    const Bytes& kb = test_descriptors::kBootKeyboard;
    return {
        {"TruncatedTwoByteItem", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x26, 0xFF}},
        {"TruncatedFourByteItem", {0x05, 0x01, 0x27, 0xFF, 0xFF}},
        {"TruncatedLongItemHeader", {0x05, 0x01, 0xFE, 0x05}},
        {"LongItemDataPastTheEnd", {0x05, 0x01, 0xFE, 0x05, 0x10, 0x01, 0x02}},
        {"TruncatedInTheMiddleOfTheKeyboard", Bytes(kb.begin(), kb.begin() + 27)},
        {"UnclosedCollection", Bytes(kb.begin(), kb.end() - 1)},
        {"EndCollectionWithoutCollection", {0x05, 0x01, 0xC0}},
        {"PopWithoutPush", {0x05, 0x01, 0xB4}},
        {"NestingBeyondReason", nested(40)},
        {"PushBeyondReason", Bytes(40, 0xA4)},
        {"ReportIdZero", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"ReportIdAbove255", {0x05, 0x01, 0x86, 0x00, 0x01}},
        {"ReportSizeAbsurd", {0x05, 0x01, 0x76, 0x00, 0x10}},
        {"ReportCountAbsurd", {0x05, 0x01, 0x97, 0x00, 0x00, 0x01, 0x00}},
        {"ReportLongerThan65535Bytes",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0xFF, 0x96, 0x00, 0x30,  // 255 x 12288 bits
          0x81, 0x02, 0xC0}},
        {"UsageMaximumBelowMinimum",
         {0x05, 0x07, 0x09, 0x06, 0xA1, 0x01, 0x19, 0x10, 0x29, 0x0F, 0xC0}},
        {"NumberedAndUnnumberedReportsMixed",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02,  //
          0x85, 0x01, 0x81, 0x02, 0xC0}},
        {"Oversized", oversized()},
    };
}

class MalformedDescriptor : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptor, IsRefused) {
    EXPECT_FALSE(parseReportDescriptor(GetParam().bytes).has_value());
}

// The name generator uses each case's name, so a failure is reported under that name.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedDescriptor, testing::ValuesIn(malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase>& param) {
                             return param.param.name;
                         });

TEST(ReportDescriptor, TooManyItemsForMemoryAreRefused) {
    // 32 array fields of 2000 one-byte slots each: each of the 32 items would carry a list of
    // 64000 usages.
    Bytes bytes = {0x05, 0x07, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x08, 0x96, 0xD0, 0x07, 0x85, 0x01};
    // Each pass adds another array Input item that reuses the global size and count. The per-item
    // usage lists add up until the total is refused.
    for (int i = 0; i < 32; ++i) {
        bytes.insert(bytes.end(), {0x19, 0x00, 0x29, 0x65, 0x81, 0x00});
    }
    bytes.push_back(0xC0);
    EXPECT_FALSE(parseReportDescriptor(bytes).has_value());
}

// With 40 refused, this bounds the nesting limit at between 32 and 39 levels.
TEST(ReportDescriptor, NestingWithinTheBoundIsAccepted) {
    EXPECT_TRUE(parseReportDescriptor(nested(32)).has_value());
}

}  // namespace
}  // namespace quillmar
