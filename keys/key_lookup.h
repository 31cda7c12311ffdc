// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys named on the command line: by the name the English language file gives them ("Caps
// Lock", "Num 7", "Left mouse button"), letter case ignored, or "G1".."G18" for the G keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "keys/key_code.h"

namespace quillmar {

// The key of the first key code table row with that English name, or the G key; nothing when no
// key has the name.
std::optional<KeyCode> keyCodeOfEnglishName(std::string_view name);

// The label the key buttons show for a key index: the key's name for 0..255, "G<n>" for the G-key
// slots, the "UNKNOWN_KEY" text with the index otherwise.
std::string keyIndexLabel(int keyIndex);

}  // namespace quillmar
