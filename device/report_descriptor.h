// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our own HID report-descriptor parser, and the input-report decoding built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/hid_types.h"

namespace quillmar {

enum class HidReportType { Input, Output, Feature };

// One Input, Output or Feature main item, with the global and local state in force for it.
struct HidReportField {
    HidReportType type = HidReportType::Input;
    std::uint8_t reportId = 0;
    std::uint32_t bitOffset = 0;  // from the first bit after the report id byte
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t flags = 0;  // bit 0 constant, bit 1 variable, bit 2 relative, ...
    std::uint16_t usagePage = 0;
    std::vector<std::uint16_t> usages;  // the usages named one by one, in order
    std::uint16_t usageMin = 0;         // a usage range, when usageMax >= usageMin and hasRange
    std::uint16_t usageMax = 0;
    bool hasRange = false;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::int32_t physicalMin = 0;
    std::int32_t physicalMax = 0;

    bool isConstant() const { return (flags & 0x1) != 0; }
    bool isVariable() const { return (flags & 0x2) != 0; }
    // Array fields and one-bit variable fields are buttons; every other data field is values.
    bool isButton() const { return !isVariable() || reportSize == 1; }
};

struct HidTopLevelCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::vector<HidReportField> fields;   // data and constant fields, in descriptor order
    std::vector<std::uint8_t> reportIds;  // the report ids its fields use (0 when none)

    HidCaps capabilities() const;
    bool hasReportId(std::uint8_t id) const;
};

struct HidReportDescriptor {
    bool usesReportIds = false;
    std::vector<HidTopLevelCollection> collections;
};

// Parses a report descriptor. Nothing when it is malformed beyond use (truncated item, unbalanced
// collections, pop without push, absurd nesting or sizes).
std::optional<HidReportDescriptor> parseReportDescriptor(std::span<const std::uint8_t> bytes);

// The input data items of a collection: one per input button field, then one per usage of each
// input value field, each with status success and nothing set.
std::vector<HidDataItem> buildInputDataItems(const HidTopLevelCollection& collection);

// Decodes one input report into the items of its report id. The report always starts with its
// report id byte (0 when the descriptor numbers no reports), as HidConnection::read delivers it.
// False when a value item fails to decode; items of other report ids are left as they are.
bool unpackInputReport(const HidTopLevelCollection& collection,
                       std::span<const std::uint8_t> report, std::vector<HidDataItem>& items);

}  // namespace quillmar
