// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the usages of one report field map onto its controls, shared by the capability, data item
// and decoding code of the report-descriptor parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/report_descriptor.h"

namespace quillmar::report_usages {

// A field is data (not padding) of the given type.
bool isDataField(const HidReportField& field, HidReportType type);
bool isButtonField(const HidReportField& field, HidReportType type);
bool isValueField(const HidReportField& field, HidReportType type);

// Number of usages the field names (the range, or the usages one by one).
std::size_t usageCount(const HidReportField& field);
// The usage at index (index < usageCount).
std::uint16_t usageAt(const HidReportField& field, std::size_t index);
// The usage of control number `control`: controls past the last usage share the last usage; 0
// when the field names none.
std::uint16_t controlUsage(const HidReportField& field, std::size_t control);

struct UsageRange {
    std::uint16_t min = 0;
    std::uint16_t max = 0;
};
// One capability per range and one per usage named alone; a field without usages has one
// capability of usage 0.
std::vector<UsageRange> capabilityRanges(const HidReportField& field);

// Value items of a value field: one per usage that has a control (at least one).
std::size_t valueItemCount(const HidReportField& field);

// How many usages of the page a report of that type can carry at once (the sum of the counts of
// the collection's button fields of the page).
std::uint32_t maxUsageListLength(const HidTopLevelCollection& collection, HidReportType type,
                                 std::uint16_t usagePage);

// Reads `size` bits (at most the low 32 are kept) starting `bitOffset` bits after the report id
// byte. False when the report ends before the last bit.
bool readReportBits(std::span<const std::uint8_t> report, std::uint32_t bitOffset,
                    std::uint32_t size, std::uint32_t& value);

}  // namespace quillmar::report_usages
