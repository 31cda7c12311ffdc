// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plain records that describe one HID interface: its attributes, its capabilities and the decoded
// items of its input reports.
#pragma once

#include <cstdint>
#include <vector>

namespace quillmar {

// Status values of a decoded data item, with the numbers the HID class driver uses.
enum HidStatus : std::uint32_t {
    kHidStatusSuccess = 0x00110000,
    kHidStatusInvalidReportLength = 0xC0110003,
    kHidStatusUsageNotFound = 0xC0110004,
    kHidStatusValueOutOfRange = 0xC0110005,
    kHidStatusBadLogPhyValues = 0xC0110006,
    kHidStatusIncompatibleReportId = 0xC011000A,
};

struct HidAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
};

// Capabilities of one top-level collection. Report byte lengths include the report id byte, as
// the HID class driver counts them (0 when the collection has no report of that type).
struct HidCaps {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
    std::uint16_t featureReportByteLength = 0;
    std::uint16_t numberInputButtonCaps = 0;
    std::uint16_t numberInputValueCaps = 0;
    std::uint16_t numberOutputButtonCaps = 0;
    std::uint16_t numberOutputValueCaps = 0;
    std::uint16_t numberFeatureButtonCaps = 0;
    std::uint16_t numberFeatureValueCaps = 0;
};

// One entry of the input data item array: a button capability (its usage list) or one usage of a
// value capability.
struct HidDataItem {
    bool isButtonData = false;
    std::uint16_t usagePage = 0;
    std::uint32_t status = kHidStatusSuccess;
    std::uint8_t reportId = 0;
    bool isDataSet = false;
    // Button data.
    std::uint16_t usageMin = 0;
    std::uint16_t usageMax = 0;
    std::uint32_t maxUsageListLength = 0;
    std::vector<std::uint16_t> usageList;  // maxUsageListLength long, 0-terminated when shorter
    // Value data.
    std::uint16_t usage = 0;
    std::uint32_t value = 0;
    std::int32_t scaledValue = 0;
};

}  // namespace quillmar
