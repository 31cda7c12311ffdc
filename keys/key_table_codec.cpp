// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_table_codec.h"

#include <algorithm>

#include "keys/hid_usage.h"
#include "keys/media_keys.h"
#include "keys/modifier_keys.h"

namespace quillmar {

namespace {

// The record of a key, or nothing for keys without a slot in a block.
const KeyFunctionRecord* recordOfKey(const KeyFunctionBlock& records, KeyCode code) {
    // Converts a profile's key function records to the keyboard's three-byte key table and back.
    // buildKeyTable copies the default key table, then for each position finds the key its default
    // entry names. It replaces that entry with the one entryOfRecord derives from the key's
    // record. decodeKeyTable walks both tables in step and turns each entry that differs from its
    // default back into a record. Both directions depend on the default key table, because only it
    // says which key a position belongs to.
    const int index = keyIndexOf(code);
    // Index 0 and indices outside the block have no record, so such positions keep their default
    // entry.
    if (index <= 0 || index >= static_cast<int>(records.size())) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(index)];
}

// Positions that keyPositions asks for and the table can hold.
int positionsIn(std::span<const std::uint8_t> table, int keyPositions) {
    // The span is capped at 512 bytes before dividing by 3. A 400-byte table holds 133 positions,
    // and a 600-byte one holds 170. The clamp turns a negative keyPositions into 0 positions.
    const int held =
        static_cast<int>(std::min(table.size(), kKeyTableBufferSize) / kKeyTableEntrySize);
    return std::clamp(keyPositions, 0, held);
}

std::uint8_t macroPositionOf(std::int32_t identifier,
                             std::span<const std::uint16_t> macroIdentifiers) {
    const auto found = std::find_if(macroIdentifiers.begin(), macroIdentifiers.end(),
                                    [&](std::uint16_t id) { return id == identifier; });
    // An identifier not in the list, a negative one (it never equals a 16-bit id) or one beyond
    // position 255 gives 0. With identifiers {7, 3, 9}, identifier 9 gives 2.
    const auto position = found - macroIdentifiers.begin();
    // The entry holds one byte; a macro list never comes near that many macros.
    return (found == macroIdentifiers.end() || position > 0xFF)
               ? 0
               : static_cast<std::uint8_t>(position);
}

}  // namespace

KeyTableEntry singleKeyEntry(std::int32_t value) {
    // Values outside 1..0xFFFF build a keyboard-usage entry with usage 0.
    if (value <= 0 || value > 0xFFFF) {
        return {kEntryKeyboard, kKeyboardUsage, 0};
    }
    const auto code = static_cast<KeyCode>(value);
    // Modifiers are tested before the mouse cases and the usage lookup, so a modifier key becomes
    // a bit of the modifier byte.
    if (const std::uint8_t bit = modifierBit(code); bit != 0) {
        return {kEntryKeyboard, kKeyboardModifiers, bit};
    }
    switch (code) {
        case kWheelUp:
            return {kEntryMouse, kMouseWheel, kWheelUpStep};
        case kWheelDown:
            return {kEntryMouse, kMouseWheel, kWheelDownStep};
        case kMouseLeft:
            return {kEntryMouse, kMouseButtons, 0x01};
        case kMouseRight:
            return {kEntryMouse, kMouseButtons, 0x02};
        case kMouseMiddle:
            return {kEntryMouse, kMouseButtons, 0x04};
        default:
            break;
    }
    const HidUsage usage = usageOf(code);
    // A usage on another page would be cut to its low byte, so it becomes 0 instead.
    const std::uint8_t byte =
        usage.page == kKeyboardPage ? static_cast<std::uint8_t>(usage.usage) : std::uint8_t{0};
    return {kEntryKeyboard, kKeyboardUsage, byte};
}

KeyTableEntry entryOfRecord(const KeyFunctionRecord& record, KeyTableEntry defaultEntry,
                            std::span<const std::uint16_t> macroIdentifiers) {
    // These two types return the position's own default entry, the same entry a position without a
    // record keeps.
    switch (record.type) {
        case KeyFunctionType::Default:
        case KeyFunctionType::LaunchProgram:
            return defaultEntry;
        case KeyFunctionType::Disabled:
        case KeyFunctionType::TextBlock:
            return {};
        case KeyFunctionType::SingleKey:
            return singleKeyEntry(record.value);
        case KeyFunctionType::Macro:
            return {kEntryMacro, kMacroPlay, macroPositionOf(record.value, macroIdentifiers)};
        case KeyFunctionType::StopMacro:
            return {kEntryMacro, kMacroStop, 0};
        case KeyFunctionType::Media: {
            // A position outside the list (from a damaged file) has no usage to send: the key
            // sends nothing rather than a usage read from beyond the list.
            const auto media = mediaKeyAt(record.value);
            if (!media) {
                return {};
            }
            // The consumer usage is split low byte first: 0x223 becomes [3, 0x23, 0x02].
            return {kEntryConsumer, static_cast<std::uint8_t>(media->consumerUsage & 0xFF),
                    static_cast<std::uint8_t>(media->consumerUsage >> 8)};
        }
        case KeyFunctionType::FunctionKey:
            // The keyboard receives the position as one byte; a value that does not fit would
            // otherwise turn into another function.
            if (record.value < 0 || record.value > 0xFF) {
                return {};
            }
            return {kEntryMacro, kMacroFunction, static_cast<std::uint8_t>(record.value)};
    }
    // Types that no editor writes: the key keeps its own function.
    return defaultEntry;
}

KeyTable buildKeyTable(const KeyFunctionBlock& records,
                       std::span<const std::uint16_t> macroIdentifiers,
                       std::span<const std::uint8_t> defaultKeyTable, int keyPositions) {
    // Zero-initialised, so bytes beyond a short default table stay 0.
    KeyTable table{};
    std::copy_n(defaultKeyTable.begin(), std::min(defaultKeyTable.size(), table.size()),
                table.begin());
    // The walk is bounded by the default table alone, since every position reads its default entry
    // from it.
    const int positions = positionsIn(defaultKeyTable, keyPositions);
    for (int p = 0; p < positions; ++p) {
        const KeyTableEntry defaultEntry = keyTableEntryAt(defaultKeyTable, p);
        const KeyFunctionRecord* record = recordOfKey(records, keyCodeOfEntry(defaultEntry));
        // Positions whose default key has no record keep the copied default bytes.
        if (record != nullptr) {
            setKeyTableEntry(table, p, entryOfRecord(*record, defaultEntry, macroIdentifiers));
        }
    }
    return table;
}

KeyFunctionRecord recordOfEntry(KeyTableEntry entry) {
    // Starts as Disabled; refine only runs for recognised entries, so an unknown kind or second
    // byte stays Disabled.
    KeyFunctionRecord record;
    record.type = KeyFunctionType::Disabled;
    const auto refine = [&](KeyFunctionType type, std::int32_t value) {
        record.type = type;
        record.value = value;
    };
    switch (entry.kind) {
        case kEntryMacro:
            if (entry.a == kMacroPlay) {
                // Macros decoded from the keyboard get the identifier position + 1.
                refine(KeyFunctionType::Macro, entry.b + 1);
            } else if (entry.a == kMacroStop) {
                refine(KeyFunctionType::StopMacro, 0);
            } else if (entry.a == kMacroFunction) {
                refine(KeyFunctionType::FunctionKey, entry.b);
            }
            break;
        case kEntryConsumer:
            if (const auto position =
                    mediaPositionOfUsage(static_cast<std::uint16_t>(entry.a | (entry.b << 8)))) {
                refine(KeyFunctionType::Media, *position);
            }
            break;
        case kEntryMouse:
            // Mouse values without a key of their own stay Disabled.
            if (const KeyCode code = mouseKeyOfEntry(entry); code != kNoKey) {
                refine(KeyFunctionType::SingleKey, code);
            }
            break;
        case kEntryKeyboard: {
            KeyCode code = kNoKey;
            if (entry.a == kKeyboardUsage) {
                code = keyCodeOfUsage(kKeyboardPage, entry.b);
            } else if (entry.a == kKeyboardModifiers) {
                // Any other second byte leaves kNoKey, so the record stays Disabled.
                code = modifierKeyCode(entry.b);
            }
            // A modifier entry without a bit names no key, like a usage without a key.
            if (code != kNoKey) {
                refine(KeyFunctionType::SingleKey, code);
            }
            break;
        }
        default:
            break;
    }
    return record;
}

KeyFunctionBlock decodeKeyTable(std::span<const std::uint8_t> keyTable,
                                std::span<const std::uint8_t> defaultKeyTable, int keyPositions) {
    // The reset block is the starting point, so a key whose entry matches the default keeps its
    // reset record.
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // Taking the smaller of the two bounds means neither table is read past the positions it
    // holds.
    const int positions =
        std::min(positionsIn(keyTable, keyPositions), positionsIn(defaultKeyTable, keyPositions));
    for (int p = 0; p < positions; ++p) {
        const KeyTableEntry entry = keyTableEntryAt(keyTable, p);
        const KeyTableEntry defaultEntry = keyTableEntryAt(defaultKeyTable, p);
        // A Default record builds the default entry and is skipped here, so Default round-trips
        // unchanged.
        if (entry == defaultEntry) {
            continue;
        }
        const int index = keyIndexOf(keyCodeOfEntry(defaultEntry));
        // Same rule as in recordOfKey: index 0 and keys outside the block are skipped.
        if (index <= 0 || index >= static_cast<int>(block.size())) {
            continue;
        }
        KeyFunctionRecord& record = block[static_cast<std::size_t>(index)];
        const KeyFunctionRecord decoded = recordOfEntry(entry);
        // Only type and value are copied; the other fields set by the reset block stay as they
        // are.
        record.type = decoded.type;
        record.value = decoded.value;
    }
    return block;
}

}  // namespace quillmar
