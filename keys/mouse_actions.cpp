// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/mouse_actions.h"

namespace quillmar {

// The range test comes before the cast to size_t, so a negative position returns no key instead of
// becoming a huge index.
KeyCode mouseActionCode(int position) {
    if (position < 0 || position >= kMouseActionCount) {
        return kNoKey;
    }
    return kMouseActions[static_cast<std::size_t>(position)].code;
}

// A linear search of the five entries that returns the first match. For example, kMouseRight gives
// 1, and a keyboard code gives nullopt.
std::optional<int> mouseActionPosition(KeyCode code) {
    for (int i = 0; i < kMouseActionCount; ++i) {
        if (kMouseActions[static_cast<std::size_t>(i)].code == code) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace quillmar
