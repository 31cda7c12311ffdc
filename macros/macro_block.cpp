// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_block.h"

#include <algorithm>

#include "config/text_encoding.h"
#include "keys/little_endian.h"

namespace quillmar {

namespace {

// Byte offsets inside the 32512-byte block, following the layout in macro_block.h; the
// identifier's offset comes from that header.
constexpr std::size_t kCyclesOffset = 500;
constexpr std::size_t kNewFlagOffset = 502;
constexpr std::size_t kActionCountOffset = 508;
constexpr std::size_t kActionsOffset = 512;
// The UTF-16LE byte order mark, which the two name conversions below add or skip around the text
// codec.
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

}  // namespace

std::u16string_view storedMacroName(std::u16string_view name) {
    // The name is cut at its first 0, then at 249 characters. For example, u"AB\0CD" gives u"AB".
    // When there is no 0, find gives npos and the first substr keeps the whole view.
    name = name.substr(0, name.find(u'\0'));
    return name.substr(0, kMaxMacroNameLength);
}

MacroBlock MacroBlock::fromBytes(std::span<const std::uint8_t, kMacroBlockSize> bytes) {
    MacroBlock block;
    // A name without a terminator in its 500 bytes ends after 249 characters.
    for (std::size_t i = 0; i < kMaxMacroNameLength; ++i) {
        // Character i sits at bytes 2i and 2i+1, so 249 characters end at byte 497 of the 500-byte
        // name field.
        const auto unit = static_cast<char16_t>(loadLe16(bytes, 2 * i));
        if (unit == u'\0') {
            break;
        }
        block.name.push_back(unit);
    }
    block.cycles = std::max<std::uint8_t>(bytes[kCyclesOffset], 1);
    block.newFlag = loadLe16(bytes, kNewFlagOffset);
    block.identifier = loadLe16(bytes, kMacroIdentifierOffset);
    // The count is capped at 4000, so the last action read ends at byte 512 + 4000 * 8 = 32512,
    // the end of the block.
    const std::size_t count =
        std::min<std::size_t>(loadLe16(bytes, kActionCountOffset), kMaxMacroActions);
    block.actions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        block.actions.push_back(MacroAction::fromBytes(
            bytes.subspan(kActionsOffset + i * kMacroActionSize).first<kMacroActionSize>()));
    }
    return block;
}

void MacroBlock::toBytes(std::span<std::uint8_t, kMacroBlockSize> bytes) const {
    // Zeroing first leaves the name terminator, the reserved words and every unused action slot at
    // 0, so only the fields below are written.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::u16string_view stored = storedMacroName(name);
    // storedMacroName keeps at most 249 characters, so bytes 498 and 499 stay 0 and act as the
    // terminator.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        storeLe16(bytes, 2 * i, static_cast<std::uint16_t>(stored[i]));
    }
    bytes[kCyclesOffset] = cycles;
    storeLe16(bytes, kNewFlagOffset, newFlag);
    storeLe16(bytes, kMacroIdentifierOffset, identifier);
    const std::size_t count = std::min(actions.size(), kMaxMacroActions);
    // count is at most 4000, so the cast to the u16 field loses nothing.
    storeLe16(bytes, kActionCountOffset, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        actions[i].toBytes(
            bytes.subspan(kActionsOffset + i * kMacroActionSize).first<kMacroActionSize>());
    }
}

std::u16string macroNameFromText(std::string_view utf8) {
    const std::string encoded = encodeTextFile(utf8, TextEncoding::Utf16LeWithBom);
    std::u16string name;
    // The loop starts past the two BOM bytes and joins each byte pair low byte first. A lone
    // trailing byte fails the i + 1 test and is dropped.
    for (std::size_t i = kUtf16LeBom.size(); i + 1 < encoded.size(); i += 2) {
        name.push_back(static_cast<char16_t>(static_cast<unsigned char>(encoded[i]) |
                                             (static_cast<unsigned char>(encoded[i + 1]) << 8)));
    }
    return std::u16string(storedMacroName(name));
}

std::string macroNameText(std::u16string_view name) {
    // The name is laid out as UTF-16LE bytes after the byte order mark, low byte of each unit
    // first, and decodeTextFile's text is the result.
    std::string bytes(kUtf16LeBom);
    for (const char16_t unit : name) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return decodeTextFile(bytes).text;
}

}  // namespace quillmar
