// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_table_entry.h"

#include "keys/hid_usage.h"
#include "keys/modifier_keys.h"

namespace quillmar {

namespace {

// Where a position's three bytes start, when the table holds all three.
bool entryOffset(std::size_t tableSize, int position, std::size_t& offset) {
    // Reads, writes and interprets the three-byte entries of a key table. entryOffset is the one
    // bounds check shared by keyTableEntryAt and setKeyTableEntry. A position the span cannot
    // fully hold therefore reads as [0, 0, 0] and is never written. keyCodeOfEntry maps an entry
    // to the key it names, passing mouse entries to mouseKeyOfEntry and joining two-byte usages
    // with wordOf.
    if (position < 0) {
        return false;
    }
    // Position 5 starts at byte 15; a 17-byte table fails because 15 + 3 exceeds 17.
    offset = static_cast<std::size_t>(position) * kKeyTableEntrySize;
    return offset + kKeyTableEntrySize <= tableSize;
}

std::uint16_t wordOf(KeyTableEntry entry) {
    // b is the high byte: [3, 0xE9, 0x00] gives 0x00E9.
    return static_cast<std::uint16_t>(entry.a | (entry.b << 8));
}

}  // namespace

KeyTableEntry keyTableEntryAt(std::span<const std::uint8_t> table, int position) {
    std::size_t offset = 0;
    if (!entryOffset(table.size(), position, offset)) {
        return {};
    }
    return KeyTableEntry::fromBytes(table.subspan(offset).first<kKeyTableEntrySize>());
}

void setKeyTableEntry(std::span<std::uint8_t> table, int position, KeyTableEntry entry) {
    std::size_t offset = 0;
    if (entryOffset(table.size(), position, offset)) {
        entry.toBytes(table.subspan(offset).first<kKeyTableEntrySize>());
    }
}

KeyCode mouseKeyOfEntry(KeyTableEntry entry) {
    if (entry.kind != kEntryMouse) {
        return kNoKey;
    }
    if (entry.a == kMouseButtons) {
        switch (entry.b) {
            case 0x01:
                return kMouseLeft;
            case 0x02:
                return kMouseRight;
            case 0x04:
                return kMouseMiddle;
            default:
                return kNoKey;
        }
    }
    if (entry.a == kMouseWheel) {
        // Other wheel values, and second bytes other than buttons or wheel, name no key.
        if (entry.b == kWheelUpStep) {
            return kWheelUp;
        }
        if (entry.b == kWheelDownStep) {
            return kWheelDown;
        }
    }
    return kNoKey;
}

KeyCode keyCodeOfEntry(KeyTableEntry entry) {
    switch (entry.kind) {
        case kEntryMouse:
            return mouseKeyOfEntry(entry);
        case kEntryKeyboard:
            // Any second byte other than the usage byte is read as modifier bits.
            return entry.a == kKeyboardUsage ? keyCodeOfUsage(kKeyboardPage, entry.b)
                                             : modifierKeyCode(entry.b);
        case kEntryConsumer:
            return keyCodeOfUsage(kConsumerPage, wordOf(entry));
        case kEntryGenericDesktop:
            return keyCodeOfUsage(kGenericDesktopPage, wordOf(entry));
        case kEntryGKey:
            // G-key codes count from 0x1FF + 1, so b = 1 gives 0x200.
            return entry.a == kGKeyMarker ? static_cast<KeyCode>(0x1FF + entry.b) : kNoKey;
        default:
            return kNoKey;
    }
}

}  // namespace quillmar
