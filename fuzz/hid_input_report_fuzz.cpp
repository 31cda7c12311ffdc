// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: input reports decoded against a report descriptor. The first byte picks one of the
// known descriptors (below 0x80) or says that the input brings its own: then the next two bytes
// give its length, the descriptor follows and the rest is the report. The report is decoded as
// it came and once more under each report id of each collection.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "device/report_descriptor.h"
#include "fuzz/hid_fuzz_descriptors.h"

namespace {

void decode(const quillmar::HidTopLevelCollection& collection,
            std::vector<quillmar::HidDataItem>& items, std::span<const std::uint8_t> report) {
    quillmar::unpackInputReport(collection, report, items);
    for (const quillmar::HidDataItem& item : items) {
        if (item.isButtonData && item.usageList.size() != item.maxUsageListLength) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    std::vector<std::uint8_t> descriptorBytes;
    if (input[0] < 0x80) {
        const auto known = quillmar::fuzz_hid::knownDescriptors();
        descriptorBytes = known[input[0] % known.size()];
        input = input.subspan(1);
    } else {
        if (input.size() < 3) {
            return 0;
        }
        const std::size_t wanted =
            static_cast<std::size_t>(input[1]) | (std::size_t{input[2]} << 8);
        input = input.subspan(3);
        const std::size_t length = std::min(wanted, input.size());
        descriptorBytes.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
        input = input.subspan(length);
    }
    const auto descriptor = quillmar::parseReportDescriptor(descriptorBytes);
    if (!descriptor) {
        return 0;
    }
    std::vector<std::uint8_t> report(input.begin(), input.end());
    for (const quillmar::HidTopLevelCollection& collection : descriptor->collections) {
        auto items = quillmar::buildInputDataItems(collection);
        decode(collection, items, report);
        if (report.empty()) {
            continue;
        }
        for (std::uint8_t id : collection.reportIds) {
            report[0] = id;
            decode(collection, items, report);
        }
        report[0] = input[0];
    }
    return 0;
}
