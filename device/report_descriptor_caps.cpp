// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Capabilities of a top-level collection and the input data items built from them, counted the
// way the HID class driver counts them.
#include <algorithm>

#include "device/report_descriptor.h"
#include "device/report_descriptor_usages.h"

namespace quillmar {
namespace {

using report_usages::capabilityRanges;
using report_usages::isButtonField;
using report_usages::isValueField;

// Byte length of the longest report of the type among the collection's reports, with the report
// id byte counted even when the device numbers no reports; 0 when there is none.
std::uint16_t reportByteLength(const HidTopLevelCollection& collection, HidReportType type) {
    // A field ends at bitOffset + reportSize * reportCount, and the longest end among fields of
    // the type wins. Example: fields ending at bits 8 and 24 give 24 bits, which is 3 bytes plus
    // the id byte, so 4.
    std::uint64_t endBits = 0;
    bool any = false;
    for (const HidReportField& field : collection.fields) {
        if (field.type == type) {
            any = true;
            endBits = std::max(endBits, std::uint64_t{field.bitOffset} +
                                            std::uint64_t{field.reportSize} * field.reportCount);
        }
    }
    if (!any) {
        return 0;
    }
    // Bits are rounded up to whole bytes, then 1 is added for the report id byte, and the result
    // is clamped to the 16-bit field.
    return static_cast<std::uint16_t>(std::min<std::uint64_t>((endBits + 7) / 8 + 1, 0xFFFF));
}

struct CapCounts {
    std::uint16_t buttons = 0;
    std::uint16_t values = 0;
};

// Clamps at 0xFFFF instead of wrapping: 65530 plus 10 gives 65535.
std::uint16_t saturatingAdd(std::uint16_t count, std::size_t more) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(count + more, 0xFFFF));
}

// Each capability range of a field counts as one capability, either a button or a value. Fields
// that isButtonField and isValueField both reject add nothing.
CapCounts capabilityCounts(const HidTopLevelCollection& collection, HidReportType type) {
    CapCounts counts;
    for (const HidReportField& field : collection.fields) {
        if (isButtonField(field, type)) {
            counts.buttons = saturatingAdd(counts.buttons, capabilityRanges(field).size());
        } else if (isValueField(field, type)) {
            counts.values = saturatingAdd(counts.values, capabilityRanges(field).size());
        }
    }
    return counts;
}

}  // namespace

HidCaps HidTopLevelCollection::capabilities() const {
    HidCaps caps;
    caps.usagePage = usagePage;
    caps.usage = usage;
    caps.inputReportByteLength = reportByteLength(*this, HidReportType::Input);
    caps.outputReportByteLength = reportByteLength(*this, HidReportType::Output);
    caps.featureReportByteLength = reportByteLength(*this, HidReportType::Feature);
    const CapCounts input = capabilityCounts(*this, HidReportType::Input);
    const CapCounts output = capabilityCounts(*this, HidReportType::Output);
    const CapCounts feature = capabilityCounts(*this, HidReportType::Feature);
    caps.numberInputButtonCaps = input.buttons;
    caps.numberInputValueCaps = input.values;
    caps.numberOutputButtonCaps = output.buttons;
    caps.numberOutputValueCaps = output.values;
    caps.numberFeatureButtonCaps = feature.buttons;
    caps.numberFeatureValueCaps = feature.values;
    return caps;
}

// Two passes put all button items before all value items, whatever order the fields come in.
std::vector<HidDataItem> buildInputDataItems(const HidTopLevelCollection& collection) {
    std::vector<HidDataItem> items;
    for (const HidReportField& field : collection.fields) {
        if (!isButtonField(field, HidReportType::Input)) {
            continue;
        }
        const std::uint32_t listLength =
            report_usages::maxUsageListLength(collection, HidReportType::Input, field.usagePage);
        for (const report_usages::UsageRange& range : capabilityRanges(field)) {
            HidDataItem item;
            item.isButtonData = true;
            item.usagePage = field.usagePage;
            item.reportId = field.reportId;
            item.usageMin = range.min;
            item.usageMax = range.max;
            item.maxUsageListLength = listLength;
            // The usage list is created at full length and filled with zeros, ready to be filled
            // when a report is decoded.
            item.usageList.assign(listLength, 0);
            items.push_back(std::move(item));
        }
    }
    for (const HidReportField& field : collection.fields) {
        if (!isValueField(field, HidReportType::Input)) {
            continue;
        }
        // One item per control: controlUsage picks the usage of the i-th control of the field.
        const std::size_t count = report_usages::valueItemCount(field);
        for (std::size_t i = 0; i < count; ++i) {
            HidDataItem item;
            item.usagePage = field.usagePage;
            item.reportId = field.reportId;
            item.usage = report_usages::controlUsage(field, i);
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace quillmar
