// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_action.h"

#include "keys/little_endian.h"

namespace quillmar {

namespace {

std::uint16_t storedState(std::uint16_t state) {
    // Any state other than release, such as 2, becomes press, on reading and on writing alike.
    return state == kMacroRelease ? kMacroRelease : kMacroPress;
}

}  // namespace

MacroAction MacroAction::fromBytes(std::span<const std::uint8_t, kMacroActionSize> bytes) {
    // Bytes 0..3 hold the delay, 4..5 the key and 6..7 the state.
    return {loadLe32(bytes, 0), loadLe16(bytes, 4), storedState(loadLe16(bytes, 6))};
}

void MacroAction::toBytes(std::span<std::uint8_t, kMacroActionSize> bytes) const {
    storeLe32(bytes, 0, delay);
    storeLe16(bytes, 4, key);
    storeLe16(bytes, 6, storedState(state));
}

}  // namespace quillmar
