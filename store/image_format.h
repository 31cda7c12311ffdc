// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The byte layout shared by the settings image and the profile files: a 32-byte header, a
// 32-byte device-info template and 2048 key function records, then the macro blocks and the text
// area of a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "keys/key_function_record.h"
#include "macros/macro_block.h"

namespace quillmar {

inline constexpr std::size_t kImageHeaderSize = 32;
inline constexpr std::size_t kDeviceInfoTemplateOffset = 32;
inline constexpr std::size_t kRecordsOffset = 64;
inline constexpr std::size_t kImageSize =
    kRecordsOffset + kKeyFunctionRecordCount * kKeyFunctionRecordSize;  // 32832
inline constexpr std::uint16_t kImageMagic = 0x4446;
inline constexpr std::size_t kMaxImportedMacroBlocks = 100;

// Header fields.
inline constexpr std::size_t kHeaderTotalOffset = 8;
inline constexpr std::size_t kHeaderMacroCountOffset = 14;
inline constexpr std::size_t kHeaderTextSizeOffset = 16;
inline constexpr std::size_t kHeaderFlagOffset = 30;
inline constexpr std::size_t kHeaderChecksumOffset = 31;

using ImageBytes = std::array<std::uint8_t, kImageSize>;

// The template written at offset 32 of every image.
const std::array<std::uint8_t, 32>& deviceInfoTemplate();

// Rewrites all header fields for N macro blocks and a text area of textSize bytes, checksum last.
void writeImageHeader(std::span<std::uint8_t> image, std::size_t macroCount, std::uint32_t textSize,
                      std::uint8_t flag);
std::uint8_t headerChecksum(std::span<const std::uint8_t> image);

// The import checks, in the order they are made.
enum class ProfileFileCheck {
    Valid,
    Size,          // missing, 4 GiB or more, or shorter than 32832 bytes
    Magic,         // word at 0 is not 0x4446
    HeaderLength,  // word at 2 is not 32
    Constants,     // words at 4 and 6 are not 3 and 1
    Total,         // total at 8 below 32832 or not N x 32512 + T + 32832
    RecordCount,   // word at 12 is not 2048
    MacroBlocks,   // more than 100 macro blocks
    Flag,          // byte 30 is neither 0 nor 1
    Checksum,      // byte 31 is not the sum of bytes 0..30
    // Checked on the macro blocks once they are read: an identifier outside 1..100 or used by
    // two blocks would make keys play another macro than the file says.
    MacroIdentifiers,
};

// Checks the header of a file of fileSize bytes whose first bytes are `head` (at least 32).
ProfileFileCheck checkProfileHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize);
std::string_view profileFileCheckName(ProfileFileCheck check);

// The length the header of a file describes: 32832 + N x 32512 + T, in 64 bits. `head` holds at
// least the 32 header bytes.
std::uint64_t describedFileLength(std::span<const std::uint8_t> head);

// MacroIdentifiers when a macro block of the file has an identifier outside 1..100 or one that an
// earlier block has; Valid otherwise. Looks only at the blocks that are inside `file`.
ProfileFileCheck checkMacroBlockIdentifiers(std::span<const std::uint8_t> file);

// Little-endian access to the image and to files.
std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset);
void writeU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void writeU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

// Record i (0..2047) of an image.
std::size_t recordOffset(std::size_t recordIndex);

}  // namespace quillmar
