// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_assignment_snapshot.h"

#include "desktop/key_assignment/key_assignment.h"
#include "store/image_format.h"

namespace quillmar {

KeyAssignmentSnapshot keyAssignmentSnapshot(const ImageContent& content, int profile,
                                            int keyIndex) {
    KeyAssignmentSnapshot snapshot;
    snapshot.profile = profile;
    // The profile is stored even when it has no block. The record stays default-constructed when
    // there is no block or the key index is not assignable.
    if (const auto block = assignmentBlock(profile);
        block.has_value() && isAssignableKeyIndex(keyIndex)) {
        snapshot.record = content.record(*block, static_cast<std::size_t>(keyIndex));
    }
    snapshot.macros = content.macros;
    // Every record of the image is scanned, not only the active block, so macrosOnKeys covers all
    // blocks.
    for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
        const KeyFunctionRecord record =
            KeyFunctionRecord::fromBytes(std::span<const std::uint8_t>(content.image)
                                             .subspan(kRecordsOffset + i * kKeyFunctionRecordSize)
                                             .first<kKeyFunctionRecordSize>());
        // The range check keeps the cast from wrapping. For example, a value of 70000 is skipped
        // rather than counted as 4464.
        if (record.type == KeyFunctionType::Macro && record.value >= 0 && record.value <= 0xFFFF) {
            snapshot.macrosOnKeys.insert(static_cast<std::uint16_t>(record.value));
        }
    }
    return snapshot;
}

}  // namespace quillmar
