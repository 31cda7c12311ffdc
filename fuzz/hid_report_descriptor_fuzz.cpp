// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: any bytes as a report descriptor. Parsing must not crash, and what it accepts must
// give capabilities and data items that agree with each other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto descriptor = quillmar::parseReportDescriptor(std::span(data, size));
    if (!descriptor) {
        return 0;
    }
    for (const quillmar::HidTopLevelCollection& collection : descriptor->collections) {
        const quillmar::HidCaps caps = collection.capabilities();
        const auto items = quillmar::buildInputDataItems(collection);
        std::size_t buttons = 0;
        for (const quillmar::HidDataItem& item : items) {
            if (item.isButtonData) {
                ++buttons;
                if (item.usageList.size() != item.maxUsageListLength ||
                    item.usageMin > item.usageMax) {
                    std::abort();
                }
            }
        }
        if (buttons < 0xFFFF && buttons != caps.numberInputButtonCaps) {
            std::abort();
        }
        if (!items.empty() && caps.inputReportByteLength == 0) {
            std::abort();  // data items without an input report
        }
    }
    return 0;
}
