// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key codes, list positions and usages reach the key tables from profile files and from the
// keyboard. Every look-up must stay in range and agree with its inverse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "keys/hid_usage.h"
#include "keys/key_code_table.h"
#include "keys/key_message.h"
#include "keys/media_keys.h"
#include "keys/modifier_keys.h"
#include "keys/mouse_actions.h"
#include "keys/virtual_key_table.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t word = static_cast<std::uint32_t>(data[i]) |
                                   (static_cast<std::uint32_t>(data[i + 1]) << 8) |
                                   (static_cast<std::uint32_t>(data[i + 2]) << 16) |
                                   (static_cast<std::uint32_t>(data[i + 3]) << 24);
        const auto code = static_cast<KeyCode>(word & 0xFFFF);
        const auto listIndex = static_cast<int>(static_cast<std::int16_t>(word >> 16));

        const KeyCodeRow& row = keyCodeRowOf(code);
        const HidUsage usage = usageOf(code);
        check(row.empty() == (listIndexOf(code) == kEmptyRow));
        if (usage.page != kNoUsagePage && usage.page != kMousePseudoPage) {
            const KeyCode found = keyCodeOfUsage(usage.page, usage.usage);
            check(found != kNoKey && usageOf(found) == usage);
        }
        // Any page and usage: a key found there has that very usage.
        const HidUsage any{static_cast<std::uint16_t>(word >> 16),
                           static_cast<std::uint16_t>(word)};
        const KeyCode byUsage = keyCodeOfUsage(any.page, any.usage);
        check(byUsage == kNoKey || usageOf(byUsage) == any);

        const KeyCode listed = keyCodeOfListIndex(listIndex);
        check((listed != kNoKey) == (listIndex >= 0 && listIndex < kAssignableKeyCount));
        if (listed != kNoKey) {
            check(listIndexOf(listed) == listIndex);
        }

        const KeyCode fromMessage = keyCodeOfKeyMessage(word >> 24, word);
        check(fromMessage <= 0x1FF);
        check(keyCodeOfVirtualKey(word) == kNoKey || word < 256);

        // List positions from files: found exactly inside the lists, and back to the same place.
        check(mediaKeyAt(listIndex).has_value() == (listIndex >= 0 && listIndex < kMediaKeyCount));
        const KeyCode mouse = mouseActionCode(listIndex);
        check((mouse != kNoKey) == (listIndex >= 0 && listIndex < kMouseActionCount));
        check(mouse == kNoKey || mouseActionPosition(mouse) == listIndex);
        check(modifierKeyCode(static_cast<std::uint8_t>(word)) == kNoKey ||
              modifierBit(modifierKeyCode(static_cast<std::uint8_t>(word))) != 0);
        check(!isMediaKey(code) || keyIndexOf(code) < kKeyCodeTableRows);
    }
    return 0;
}
