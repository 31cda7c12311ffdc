// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_function_record.h"

#include "keys/key_code.h"
#include "keys/little_endian.h"

namespace quillmar {

// Reads the fields at fixed offsets 0, 2, 4, 8 and 12 of the record, little-endian; an unknown
// type value is kept as it is, and value's 32 bits become an int32, so the bytes FF FF FF FF give
// -1.
KeyFunctionRecord KeyFunctionRecord::fromBytes(
    std::span<const std::uint8_t, kKeyFunctionRecordSize> bytes) {
    KeyFunctionRecord record;
    record.type = static_cast<KeyFunctionType>(loadLe16(bytes, 0));
    record.extra = loadLe16(bytes, 2);
    record.value = static_cast<std::int32_t>(loadLe32(bytes, 4));
    record.mark = loadLe32(bytes, 8);
    record.spare = loadLe32(bytes, 12);
    return record;
}

// All 16 bytes of the span are written, so none of its earlier content is left.
void KeyFunctionRecord::toBytes(std::span<std::uint8_t, kKeyFunctionRecordSize> bytes) const {
    storeLe16(bytes, 0, static_cast<std::uint16_t>(type));
    storeLe16(bytes, 2, extra);
    storeLe32(bytes, 4, static_cast<std::uint32_t>(value));
    storeLe32(bytes, 8, mark);
    storeLe32(bytes, 12, spare);
}

KeyFunctionBlock keyFunctionBlockFromBytes(
    std::span<const std::uint8_t, kKeyFunctionBlockSize> bytes) {
    KeyFunctionBlock block;
    for (std::size_t k = 0; k < block.size(); ++k) {
        // Record k starts at byte k * 16, so key index 256, the first G-key slot, starts at byte
        // 4096.
        block[k] = KeyFunctionRecord::fromBytes(
            bytes.subspan(k * kKeyFunctionRecordSize).first<kKeyFunctionRecordSize>());
    }
    return block;
}

void keyFunctionBlockToBytes(const KeyFunctionBlock& block,
                             std::span<std::uint8_t, kKeyFunctionBlockSize> bytes) {
    for (std::size_t k = 0; k < block.size(); ++k) {
        block[k].toBytes(bytes.subspan(k * kKeyFunctionRecordSize).first<kKeyFunctionRecordSize>());
    }
}

std::uint16_t gKeyIdentifier(int keyIndex) {
    const int n = keyIndex - kFirstGKeyIndex;
    if (n < 0 || n >= kGKeyCount) {
        return 0;
    }
    // Key index 264 gives n = 8 and 0x0309; 265 gives n = 9 and 0x1301, the start of the second
    // run.
    return static_cast<std::uint16_t>(n < 9 ? 0x0301 + n : 0x1301 + n - 9);
}

void putGKeyIdentifiers(KeyFunctionBlock& block) {
    for (int k = kFirstGKeyIndex; k < kFirstGKeyIndex + kGKeyCount; ++k) {
        block[static_cast<std::size_t>(k)].extra = gKeyIdentifier(k);
    }
}

KeyFunctionBlock resetKeyFunctionBlock() {
    // Value-initialized records are all Default with zero fields, so only the G-key extras differ.
    KeyFunctionBlock block{};
    putGKeyIdentifiers(block);
    return block;
}

}  // namespace quillmar
