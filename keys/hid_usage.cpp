// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/hid_usage.h"

#include "keys/key_code_table.h"

namespace quillmar {

HidUsage usageOf(KeyCode code) {
    const std::uint8_t u = keyCodeRowOf(code).usage;
    if (u == 0 || u == 0xFF) {
        return {};
    }
    if (u >= 0x81 && u <= 0x83) {
        return {kGenericDesktopPage, u};
    }
    if (u >= 0xC0 && u <= 0xD1) {
        return {kConsumerPage, kConsumerUsages[static_cast<std::size_t>(u - 0xC0)]};
    }
    if (u >= 0xF1 && u <= 0xF8) {
        return {kMousePseudoPage, u};
    }
    return {kKeyboardPage, u};
}

KeyCode keyCodeOfUsage(std::uint16_t page, std::uint16_t usage) {
    std::uint16_t wanted = 0;
    if (page == kKeyboardPage) {
        wanted = usage;
    } else if (page == kGenericDesktopPage) {
        wanted = (usage >= 0x81 && usage <= 0x83) ? usage : 0;
    } else if (page == kConsumerPage) {
        for (std::size_t i = 0; i < kConsumerUsages.size(); ++i) {
            if (kConsumerUsages[i] == usage) {
                wanted = static_cast<std::uint16_t>(0xC0 + i);
                break;
            }
        }
    }
    if (wanted == 0) {
        return kNoKey;
    }
    const auto& table = keyCodeTable();
    for (int row = 0; row < kKeyCodeTableRows; ++row) {
        if (table[static_cast<std::size_t>(row)].usage == wanted) {
            // The table's usage bytes cover several pages: a keyboard usage of 0x81 or 0xF1 is
            // not the system key or the mouse button that the byte stands for.
            const KeyCode code = keyCodeOfIndex(row);
            return usageOf(code).page == page ? code : kNoKey;
        }
    }
    return kNoKey;
}

}  // namespace quillmar
