// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/media_keys.h"

namespace quillmar {

// Looks up the media key list by position, by consumer usage and by key code. mediaKeyAt checks
// the position is inside the list before indexing. The two searches scan the list from the front,
// so a usage gives the first position that has it.
std::optional<MediaKey> mediaKeyAt(int position) {
    if (position < 0 || position >= kMediaKeyCount) {
        return std::nullopt;
    }
    return kMediaKeys[static_cast<std::size_t>(position)];
}

std::optional<int> mediaPositionOfUsage(std::uint16_t consumerUsage) {
    for (int i = 0; i < kMediaKeyCount; ++i) {
        if (kMediaKeys[static_cast<std::size_t>(i)].consumerUsage == consumerUsage) {
            return i;
        }
    }
    return std::nullopt;
}

bool isMediaKey(KeyCode code) {
    for (const MediaKey& key : kMediaKeys) {
        if (key.code == code) {
            return true;
        }
    }
    return false;
}

}  // namespace quillmar
