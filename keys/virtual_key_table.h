// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows virtual-key codes to key code table rows, for key messages that carry no scan code.
#pragma once

#include <cstdint>

#include "keys/key_code.h"

namespace quillmar {

// The key code table row of a virtual-key code; 0 (no key) for codes without a row and for
// codes outside 0..255.
int keyRowOfVirtualKey(std::uint32_t virtualKey);

// keyCodeOfIndex(keyRowOfVirtualKey(virtualKey)).
KeyCode keyCodeOfVirtualKey(std::uint32_t virtualKey);

}  // namespace quillmar
