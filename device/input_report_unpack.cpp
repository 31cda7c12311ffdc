// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Decoding of one input report into the input data items of its report id.
#include <algorithm>
#include <map>
#include <optional>

#include "device/report_descriptor.h"
#include "device/report_descriptor_usages.h"

namespace quillmar {
namespace {

using report_usages::isButtonField;
using report_usages::isValueField;
using report_usages::readReportBits;

// Sizes above 32 are treated as 32. For size 4 and raw 0xE the sign bit 0x8 is set, giving 14 - 16
// = -2.
std::int64_t signExtend(std::uint32_t raw, std::uint32_t size) {
    const std::uint32_t bits = std::min<std::uint32_t>(size, 32);
    if (bits == 0) {
        return 0;
    }
    if (bits == 32) {
        return static_cast<std::int32_t>(raw);
    }
    const std::uint32_t sign = std::uint32_t{1} << (bits - 1);
    return raw & sign ? static_cast<std::int64_t>(raw) - (std::int64_t{1} << bits)
                      : static_cast<std::int64_t>(raw);
}

// Usages of one page that a report turns on, in field order; `complete` is false when the report
// ended before one of the fields.
struct OnUsages {
    std::vector<std::uint16_t> usages;
    bool complete = true;
};

// Each slot of an array field holds a usage index offset by logicalMin: with logicalMin 0, a slot
// value of 3 selects usageAt(field, 3). Values outside the logical range, indexes past the named
// usages and usage 0 add nothing. A slot beyond the report marks the result incomplete and ends
// this field, keeping what it already found.
void collectArray(const HidReportField& field, std::span<const std::uint8_t> report, OnUsages& on) {
    const std::size_t named = report_usages::usageCount(field);
    for (std::uint32_t slot = 0; slot < field.reportCount; ++slot) {
        std::uint32_t raw = 0;
        if (!readReportBits(report, field.bitOffset + slot * field.reportSize, field.reportSize,
                            raw)) {
            on.complete = false;
            return;
        }
        // Sign extension only when the logical range reaches below zero; otherwise the raw bits
        // are taken as unsigned.
        const std::int64_t value =
            field.logicalMin < 0 ? signExtend(raw, field.reportSize) : std::int64_t{raw};
        if (value < field.logicalMin || value > field.logicalMax) {
            continue;  // no usage in this slot
        }
        // value is at least logicalMin here, so the difference is never negative.
        const auto index = static_cast<std::size_t>(value - field.logicalMin);
        if (index >= named) {
            continue;
        }
        const std::uint16_t usage = report_usages::usageAt(field, index);
        if (usage != 0) {
            on.usages.push_back(usage);
        }
    }
}

// In a variable field each control is one reportSize-bit slot; any nonzero slot turns on the usage
// of that control index.
void collectBits(const HidReportField& field, std::span<const std::uint8_t> report, OnUsages& on) {
    for (std::uint32_t control = 0; control < field.reportCount; ++control) {
        std::uint32_t bit = 0;
        if (!readReportBits(report, field.bitOffset + control * field.reportSize, field.reportSize,
                            bit)) {
            on.complete = false;
            return;
        }
        const std::uint16_t usage = report_usages::controlUsage(field, control);
        if (bit != 0 && usage != 0) {
            on.usages.push_back(usage);
        }
    }
}

// Gathers the on usages of every input button field of this page and report id, so one button item
// sees the fields of its page in field order.
OnUsages usagesOn(const HidTopLevelCollection& collection, std::uint16_t page, std::uint8_t id,
                  std::span<const std::uint8_t> report) {
    OnUsages on;
    for (const HidReportField& field : collection.fields) {
        if (!isButtonField(field, HidReportType::Input) || field.usagePage != page ||
            field.reportId != id) {
            continue;
        }
        if (field.isVariable()) {
            collectBits(field, report, on);
        } else {
            collectArray(field, report, on);
        }
    }
    return on;
}

// The list is refilled with zeros on each report, so slots past the kept usages end it with 0.
// Usages outside [usageMin, usageMax] are skipped, those past capacity dropped. A cut-short report
// still sets the partial list and isDataSet, with status InvalidReportLength.
void decodeButtons(const OnUsages& on, HidDataItem& item) {
    item.usageList.assign(item.maxUsageListLength, 0);
    std::size_t kept = 0;
    for (std::uint16_t usage : on.usages) {
        if (kept == item.usageList.size()) {
            break;
        }
        if (usage >= item.usageMin && usage <= item.usageMax) {
            item.usageList[kept++] = usage;
        }
    }
    item.status = on.complete ? kHidStatusSuccess : kHidStatusInvalidReportLength;
    item.isDataSet = true;
}

// The control of a value field that carries the usage, if it has one.
std::optional<std::uint32_t> controlOf(const HidReportField& field, std::uint16_t usage) {
    const std::size_t count = report_usages::valueItemCount(field);
    // A field without usages matches only usage 0, at control 0.
    if (report_usages::usageCount(field) == 0) {
        return usage == 0 ? std::optional<std::uint32_t>(0) : std::nullopt;
    }
    // For a range the control is the offset: usageMin 0x30 and usage 0x32 give control 2, when the
    // field has more than two value items.
    if (field.hasRange) {
        if (usage < field.usageMin || usage > field.usageMax ||
            static_cast<std::size_t>(usage - field.usageMin) >= count) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(usage - field.usageMin);
    }
    // Only the first count entries of the list are searched; the position found is the control.
    const auto end = field.usages.begin() + static_cast<std::ptrdiff_t>(count);
    const auto found = std::find(field.usages.begin(), end, usage);
    if (found == end) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(found - field.usages.begin());
}

// The field and control that carry a value usage: the first value field of the report with the
// usage, as the class driver looks it up.
const HidReportField* valueFieldOf(const HidTopLevelCollection& collection, const HidDataItem& item,
                                   std::uint32_t& control) {
    // The first matching field wins, even when a later field also carries the usage.
    for (const HidReportField& field : collection.fields) {
        if (!isValueField(field, HidReportType::Input) || field.reportId != item.reportId ||
            field.usagePage != item.usagePage) {
            continue;
        }
        if (const auto found = controlOf(field, item.usage)) {
            control = *found;
            return &field;
        }
    }
    return nullptr;
}

// The physical value of a logical one; the status says when the ranges make that meaningless.
std::uint32_t scaleValue(const HidReportField& field, std::uint32_t raw, std::int32_t& scaled) {
    scaled = 0;
    // Empty or reversed ranges leave scaled at 0.
    if (field.logicalMin >= field.logicalMax || field.physicalMin >= field.physicalMax) {
        return kHidStatusBadLogPhyValues;
    }
    const std::int64_t value =
        field.logicalMin < 0 ? signExtend(raw, field.reportSize) : std::int64_t{raw};
    // Out of the logical range: status ValueOutOfRange, scaled stays 0, while decodeValue still
    // keeps the raw value.
    if (value < field.logicalMin || value > field.logicalMax) {
        return kHidStatusValueOutOfRange;
    }
    // Each factor is below 2^32, so the product fits in 64 unsigned bits.
    const auto logicalSpan =
        static_cast<std::uint64_t>(std::int64_t{field.logicalMax} - field.logicalMin);
    const auto physicalSpan =
        static_cast<std::uint64_t>(std::int64_t{field.physicalMax} - field.physicalMin);
    const auto offset = static_cast<std::uint64_t>(value - field.logicalMin);
    // Integer division truncates: logical 0..255, physical 0..1000 and value 128 give 128000 / 255
    // = 501, so scaled is 501.
    const std::uint64_t step = offset * physicalSpan / logicalSpan;
    scaled = static_cast<std::int32_t>(field.physicalMin + static_cast<std::int64_t>(step));
    return kHidStatusSuccess;
}

// A missing usage or a report too short for the slot returns false, which ends unpackInputReport
// at this item.
bool decodeValue(const HidTopLevelCollection& collection, std::span<const std::uint8_t> report,
                 HidDataItem& item) {
    std::uint32_t control = 0;
    const HidReportField* field = valueFieldOf(collection, item, control);
    if (field == nullptr) {
        item.status = kHidStatusUsageNotFound;
        return false;
    }
    std::uint32_t raw = 0;
    if (!readReportBits(report, field->bitOffset + control * field->reportSize, field->reportSize,
                        raw)) {
        item.status = kHidStatusInvalidReportLength;
        return false;
    }
    item.value = raw;
    item.status = scaleValue(*field, raw, item.scaledValue);
    item.isDataSet = true;
    return true;
}

}  // namespace

bool unpackInputReport(const HidTopLevelCollection& collection,
                       std::span<const std::uint8_t> report, std::vector<HidDataItem>& items) {
    // An empty report leaves every item unchanged and counts as success.
    if (report.empty()) {
        return true;  // no report id, so no item of it
    }
    // The first byte is the report id; items of other ids keep their previous contents.
    const std::uint8_t id = report[0];
    // Memo per usage page, so the fields are scanned once per page per report and not once per
    // button item.
    std::map<std::uint16_t, OnUsages> onByPage;
    for (HidDataItem& item : items) {
        if (item.reportId != id) {
            continue;
        }
        if (item.isButtonData) {
            auto found = onByPage.find(item.usagePage);
            if (found == onByPage.end()) {
                found =
                    onByPage
                        .emplace(item.usagePage, usagesOn(collection, item.usagePage, id, report))
                        .first;
            }
            decodeButtons(found->second, item);
        } else if (!decodeValue(collection, report, item)) {
            // Items before the failing value item are already updated; those after keep their
            // previous contents.
            return false;
        }
    }
    return true;
}

}  // namespace quillmar
