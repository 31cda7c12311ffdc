// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_area.h"

#include <algorithm>

#include "config/language.h"
#include "keys/hid_usage.h"
#include "keys/little_endian.h"
#include "keys/modifier_keys.h"
#include "macros/macro_naming.h"

namespace quillmar {

namespace {

// In a control word the top bit marks a press, bits 12 to 14 hold the entry kind and the low bits
// the delay in 10 ms units.
constexpr std::uint16_t kPressBit = 0x8000;
constexpr int kKindShift = 12;

std::size_t storedActionCount(const MacroBlock& block) {
    // Actions past kMaxMacroActions are neither counted nor written, so the length and the write
    // agree.
    return std::min(block.actions.size(), kMaxMacroActions);
}

std::size_t entryLength(const MacroBlock& block, bool withNames) {
    const std::size_t nameLength = withNames ? storedMacroName(block.name).size() : 0;
    // Each name unit takes 2 bytes; with withNames false the name adds nothing.
    return kMacroEntryHeaderSize + kEncodedMacroActionSize * storedActionCount(block) +
           2 * nameLength;
}

KeyTableEntry mouseActionEntry(std::uint16_t usage) {
    // A small set of mouse usages maps to a button bit or a wheel step; any other usage gives an
    // empty entry.
    switch (usage) {
        case 0xF1:
            return {kEntryMouse, kMouseButtons, 0x01};
        case 0xF2:
            return {kEntryMouse, kMouseButtons, 0x02};
        case 0xF3:
            return {kEntryMouse, kMouseButtons, 0x04};
        case 0xF4:
            return {kEntryMouse, kMouseWheel, kWheelUpStep};
        case 0xF5:
            return {kEntryMouse, kMouseWheel, kWheelDownStep};
        default:
            return {};  // no mouse action of the keyboard has this usage
    }
}

KeyTableEntry usageEntry(std::uint8_t kind, std::uint16_t usage) {
    // The usage is split low byte first: 0x0223 gives a = 0x23 and b = 0x02.
    return {kind, static_cast<std::uint8_t>(usage & 0xFF), static_cast<std::uint8_t>(usage >> 8)};
}

}  // namespace

std::optional<MacroAreaHeader> readMacroAreaHeader(std::span<const std::uint8_t> area) {
    // The header holds the marker, length, count and names flag at byte offsets 0, 2, 4 and 6.
    if (area.size() < kMacroAreaHeaderSize || loadLe16(area, 0) != kMacroAreaMarker) {
        return std::nullopt;
    }
    return MacroAreaHeader{loadLe16(area, 2), loadLe16(area, 4), loadLe16(area, 6)};
}

std::size_t macroAreaLength(const MacroList& list, bool withNames) {
    // The header, a 2-byte offset per macro, then each macro's entry.
    std::size_t length = kMacroAreaHeaderSize + 2 * list.size();
    for (const MacroBlock& block : list) {
        length += entryLength(block, withNames);
    }
    return length;
}

std::string_view macroAreaMessageKey(MacroAreaOutcome outcome) {
    switch (outcome) {
        case MacroAreaOutcome::WithoutNames:
            return "EXTRA_PROFILE_SPACE_TIGHT";
        case MacroAreaOutcome::TooLong:
            return "EXTRA_MACRO_TOO_LONG";
        case MacroAreaOutcome::WithNames:
            break;
    }
    // WithNames has no message, so an empty key is returned.
    return {};
}

KeyTableEntry macroActionEntry(KeyCode key) {
    const HidUsage usage = usageOf(key);
    switch (usage.page) {
        case kKeyboardPage:
            // Modifier keys are sent as a bit in a modifiers entry, not as their usage.
            if (const std::uint8_t bit = modifierBit(key); bit != 0) {
                return {kEntryKeyboard, kKeyboardModifiers, bit};
            }
            return {kEntryKeyboard, kKeyboardUsage, static_cast<std::uint8_t>(usage.usage)};
        case kConsumerPage:
            return usageEntry(kEntryConsumer, usage.usage);
        case kGenericDesktopPage:
            return usageEntry(kEntryGenericDesktop, usage.usage);
        case kMousePseudoPage:
            return mouseActionEntry(usage.usage);
        default:
            return {};
    }
}

EncodedMacroAction encodeMacroAction(const MacroAction& action) {
    // Delays are kept in 10 ms units, rounded down and capped: 125 ms gives 12 units, which decode
    // as 120 ms.
    const auto units = static_cast<std::uint16_t>(
        std::min<std::uint32_t>(action.delay / 10, kMaxEncodedDelayUnits));
    const KeyTableEntry entry = macroActionEntry(action.key);
    // Only the low 3 bits of the kind fit in the control word.
    auto control = static_cast<std::uint16_t>(units | ((entry.kind & 0x7) << kKindShift));
    if (action.isPress()) {
        control = static_cast<std::uint16_t>(control | kPressBit);
    }
    return {control, entry.a, entry.b};
}

MacroAction decodeMacroAction(EncodedMacroAction encoded) {
    const auto kind = static_cast<std::uint8_t>((encoded.control >> kKindShift) & 0x7);
    MacroAction action;
    action.delay = static_cast<std::uint32_t>(encoded.control & kMaxEncodedDelayUnits) * 10;
    action.key = keyCodeOfEntry({kind, encoded.a, encoded.b});
    // A clear press bit decodes as a release, so any state other than release encodes as a press.
    action.state = (encoded.control & kPressBit) != 0 ? kMacroPress : kMacroRelease;
    return action;
}

MacroArea writeMacroArea(const MacroList& list, bool withNames) {
    const std::size_t length = macroAreaLength(list, withNames);
    // An area over kMaxMacroAreaLength is not written and comes back empty.
    if (length > kMaxMacroAreaLength) {
        return {};
    }
    MacroArea area(length, 0);
    storeLe16(area, 0, kMacroAreaMarker);
    storeLe16(area, 2, static_cast<std::uint16_t>(length));
    storeLe16(area, 4, static_cast<std::uint16_t>(list.size()));
    // Byte 6 tells a reader whether the entries carry names.
    storeLe16(area, 6, withNames ? 1 : 0);
    std::size_t offset = kMacroAreaHeaderSize + 2 * list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const MacroBlock& block = list[i];
        // The entry's offset goes into the table slot of macro i, ahead of the entry itself.
        storeLe16(area, kMacroAreaHeaderSize + 2 * i, static_cast<std::uint16_t>(offset));
        const std::size_t actionCount = storedActionCount(block);
        const std::u16string_view name =
            withNames ? storedMacroName(block.name) : std::u16string_view{};
        storeLe16(area, offset, static_cast<std::uint16_t>(actionCount));
        area[offset + 2] = block.cycles;
        // The name length takes a single byte of the entry header.
        area[offset + 3] = static_cast<std::uint8_t>(name.size());
        offset += kMacroEntryHeaderSize;
        for (std::size_t a = 0; a < actionCount; ++a) {
            const EncodedMacroAction encoded = encodeMacroAction(block.actions[a]);
            storeLe16(area, offset, encoded.control);
            area[offset + 2] = encoded.a;
            area[offset + 3] = encoded.b;
            offset += kEncodedMacroActionSize;
        }
        for (const char16_t unit : name) {
            storeLe16(area, offset, static_cast<std::uint16_t>(unit));
            offset += 2;
        }
    }
    return area;
}

MacroAreaEncoding encodeMacroArea(const MacroList& list, int macroSpace) {
    const auto fits = [&](std::size_t length) {
        // A negative macroSpace never fits.
        return length <= kMaxMacroAreaLength && macroSpace >= 0 &&
               length <= static_cast<std::size_t>(macroSpace);
    };
    // If even the area without names is too long, nothing is written; if only the named area is
    // too long, names are left out and the outcome's message says so.
    if (!fits(macroAreaLength(list, false))) {
        return {MacroAreaOutcome::TooLong, {}};
    }
    if (!fits(macroAreaLength(list, true))) {
        return {MacroAreaOutcome::WithoutNames, writeMacroArea(list, false)};
    }
    return {MacroAreaOutcome::WithNames, writeMacroArea(list, true)};
}

MacroList decodeMacroArea(std::span<const std::uint8_t> area, std::u16string_view namePrefix) {
    const auto header = readMacroAreaHeader(area);
    // Any bad header, offset or length rejects the whole area and yields an empty list, never a
    // partial one.
    if (!header || header->length < kMacroAreaHeaderSize || header->length > area.size() ||
        header->count > kMaxMacros) {
        return {};
    }
    // Trimming to the stored length keeps every later check inside the declared area and ignores
    // bytes after it.
    area = area.first(header->length);
    const std::size_t entriesStart = kMacroAreaHeaderSize + 2 * std::size_t{header->count};
    if (entriesStart > area.size()) {
        return {};
    }
    MacroList list;
    list.reserve(header->count);
    for (std::size_t i = 0; i < header->count; ++i) {
        const std::size_t offset = loadLe16(area, kMacroAreaHeaderSize + 2 * i);
        // An offset must point past the offset table, and the entry's header must fit.
        if (offset < entriesStart || offset + kMacroEntryHeaderSize > area.size()) {
            return {};
        }
        const std::size_t actionCount = loadLe16(area, offset);
        const std::size_t nameLength = area[offset + 3];
        const std::size_t actionsStart = offset + kMacroEntryHeaderSize;
        const std::size_t nameStart = actionsStart + kEncodedMacroActionSize * actionCount;
        // All stored actions and the name must fit, even though at most kMaxMacroActions actions
        // are decoded.
        if (nameStart + 2 * nameLength > area.size()) {
            return {};
        }
        MacroBlock block;
        // As from a file: the keyboard plays a macro at least once, so 0 reads as 1.
        block.cycles = std::max<std::uint8_t>(area[offset + 2], 1);
        block.newFlag = 0;
        // Identifiers follow table order from 1: the third macro gets 3.
        block.identifier = static_cast<std::uint16_t>(i + 1);
        const std::size_t taken = std::min(actionCount, kMaxMacroActions);
        block.actions.reserve(taken);
        for (std::size_t a = 0; a < taken; ++a) {
            const std::size_t at = actionsStart + kEncodedMacroActionSize * a;
            block.actions.push_back(
                decodeMacroAction({loadLe16(area, at), area[at + 2], area[at + 3]}));
        }
        if (nameLength != 0) {
            std::u16string name;
            for (std::size_t c = 0; c < nameLength; ++c) {
                name.push_back(static_cast<char16_t>(loadLe16(area, nameStart + 2 * c)));
            }
            // A stored name still goes through storedMacroName, as on writing.
            block.name = std::u16string(storedMacroName(name));
        } else {
            block.name = std::u16string(
                storedMacroName(numberedMacroName(namePrefix, static_cast<std::int64_t>(i + 1))));
        }
        list.push_back(std::move(block));
    }
    return list;
}

MacroList decodeMacroArea(std::span<const std::uint8_t> area, const LanguageTexts& texts) {
    // The prefix is the language text under kMacroNewPrefixKey.
    return decodeMacroArea(area, macroNameFromText(texts.text(kMacroNewPrefixKey)));
}

MacroList decodeMacroArea(std::span<const std::uint8_t> area) {
    return decodeMacroArea(area, *languageTexts());
}

}  // namespace quillmar
