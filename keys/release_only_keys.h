// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys whose press the system never reports on its own, only the release: Sys Req, the two
// Korean language keys and Print Screen. The macro recorder adds a press before each of their
// events.
#pragma once

#include "keys/key_code.h"

namespace quillmar {

constexpr bool isReleaseOnlyKey(KeyCode code) {
    return code == 0x054 || code == 0x071 || code == 0x072 || code == 0x137;
}

}  // namespace quillmar
