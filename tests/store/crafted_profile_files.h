// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Profile files made byte by byte for the side-text cases a hostile file can hold: records of
// types 3 and 6 whose offsets share, overlap or miss the texts of a text area. Each file passes
// the header checks, so every reader (import, restore, check, show, cache load) takes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/image_format.h"
#include "store/settings_image.h"

namespace quillmar::testing {

struct TextRecord {
    std::size_t record;  // 0..2047
    KeyFunctionType type;
    std::int32_t value;  // the text's byte offset in the area
};

// UTF-16LE bytes of the text, with its terminator when asked.
inline std::vector<std::uint8_t> utf16Bytes(std::u16string_view text, bool terminated = true) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

// The default image with these records, no macros, and `area` as its text area; the header
// (text size, total, checksum) says so.
inline std::vector<std::uint8_t> craftedProfileFile(std::span<const std::uint8_t> area,
                                                    const std::vector<TextRecord>& records) {
    ImageContent content = defaultImageContent();
    for (const TextRecord& r : records) {
        KeyFunctionRecord record;
        record.type = r.type;
        record.value = r.value;
        content.setRecord(r.record / kKeyFunctionRecordsPerBlock,
                          r.record % kKeyFunctionRecordsPerBlock, record);
    }
    writeImageHeader(content.image, 0, static_cast<std::uint32_t>(area.size()), 0);
    // Sized once and filled by copies: GCC 12 at -O3 takes an insert at the end of the image for
    // a write past it (a false -Warray-bounds).
    std::vector<std::uint8_t> file(content.image.size() + area.size());
    std::copy(content.image.begin(), content.image.end(), file.begin());
    std::copy(area.begin(), area.end(),
              file.begin() + static_cast<std::ptrdiff_t>(content.image.size()));
    return file;
}

// Every one of the 2048 records, alternately a launch program and a text block, pointing at
// the same offset.
inline std::vector<TextRecord> allRecordsAt(std::int32_t offset) {
    std::vector<TextRecord> records;
    for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
        records.push_back(
            {i, i % 2 == 0 ? KeyFunctionType::TextBlock : KeyFunctionType::LaunchProgram, offset});
    }
    return records;
}

}  // namespace quillmar::testing
