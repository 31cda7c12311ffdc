// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/report_descriptor_usages.h"

#include <algorithm>

namespace quillmar::report_usages {

// A field marked constant is never data, whatever its type.
bool isDataField(const HidReportField& field, HidReportType type) {
    return field.type == type && !field.isConstant();
}

// A constant field of the type passes neither this test nor isValueField. Every data field passes
// exactly one of the two.
bool isButtonField(const HidReportField& field, HidReportType type) {
    return isDataField(field, type) && field.isButton();
}

bool isValueField(const HidReportField& field, HidReportType type) {
    return isDataField(field, type) && !field.isButton();
}

std::size_t usageCount(const HidReportField& field) {
    // A range that is inverted (usageMax below usageMin) names no usage. Otherwise both ends
    // count, so 0x04..0x07 gives 4.
    if (field.hasRange) {
        return field.usageMax >= field.usageMin
                   ? static_cast<std::size_t>(field.usageMax - field.usageMin) + 1
                   : 0;
    }
    return field.usages.size();
}

std::uint16_t usageAt(const HidReportField& field, std::size_t index) {
    if (field.hasRange) {
        // A range is counted from usageMin: index 2 of 0x20..0x2F gives 0x22.
        return static_cast<std::uint16_t>(field.usageMin + index);
    }
    return field.usages[index];
}

std::uint16_t controlUsage(const HidReportField& field, std::size_t control) {
    const std::size_t count = usageCount(field);
    if (count == 0) {
        return 0;
    }
    // The control is clamped to the last usage: usages {5, 6} and control 3 give min(3, 1) = 1, so
    // usage 6.
    return usageAt(field, std::min(control, count - 1));
}

std::vector<UsageRange> capabilityRanges(const HidReportField& field) {
    // An inverted range falls through to the usages listed one by one.
    if (field.hasRange && field.usageMax >= field.usageMin) {
        return {UsageRange{field.usageMin, field.usageMax}};
    }
    if (field.usages.empty()) {
        return {UsageRange{}};
    }
    std::vector<UsageRange> ranges;
    ranges.reserve(field.usages.size());
    for (std::uint16_t usage : field.usages) {
        ranges.push_back(UsageRange{usage, usage});
    }
    return ranges;
}

std::size_t valueItemCount(const HidReportField& field) {
    // The smaller of usage count and report count, raised to 1: 3 usages and count 5 give 3, and
    // no usages give 1.
    return std::max<std::size_t>(1, std::min<std::size_t>(usageCount(field), field.reportCount));
}

std::uint32_t maxUsageListLength(const HidTopLevelCollection& collection, HidReportType type,
                                 std::uint16_t usagePage) {
    std::uint32_t length = 0;
    for (const HidReportField& field : collection.fields) {
        if (isButtonField(field, type) && field.usagePage == usagePage) {
            // Each control of a button field can carry one usage, so every control adds one place
            // to the list.
            length += field.reportCount;
        }
    }
    return length;
}

bool readReportBits(std::span<const std::uint8_t> report, std::uint32_t bitOffset,
                    std::uint32_t size, std::uint32_t& value) {
    value = 0;
    if (size == 0) {
        return true;
    }
    // Byte 0 is the report id; the field's bits start at byte 1.
    const std::uint64_t lastBit = std::uint64_t{bitOffset} + size - 1;
    if (1 + lastBit / 8 >= report.size()) {
        return false;
    }
    // The whole length is checked above, but bits past the 32nd are not stored.
    const std::uint32_t kept = std::min<std::uint32_t>(size, 32);
    for (std::uint32_t i = 0; i < kept; ++i) {
        const std::uint64_t bit = std::uint64_t{bitOffset} + i;
        const std::uint8_t byte = report[static_cast<std::size_t>(1 + bit / 8)];
        // Bits are taken lowest first within each byte, so bit i of the field becomes bit i of
        // value.
        if (((byte >> (bit % 8)) & 1U) != 0) {
            value |= std::uint32_t{1} << i;
        }
    }
    return true;
}

}  // namespace quillmar::report_usages
