// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/image_format.h"

#include <algorithm>
#include <bitset>

namespace quillmar {

// Returns the same static array on every call, so callers may keep the reference.
const std::array<std::uint8_t, 32>& deviceInfoTemplate() {
    static constexpr std::array<std::uint8_t, 32> kTemplate{
        0x4B, 0x48, 0x20, 0x00, 0x20, 0x80, 0x00, 0x00, 0x04, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0x00, 0x45, 0x0C, 0x03, 0x79, 0x4F, 0x1C,
        0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return kTemplate;
}

// Little-endian: bytes 46 44 at offset 0 give 0x4446, kImageMagic. offset + 1 must lie inside
// bytes.
std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Low word first: bytes 10 00 02 00 give 0x00020010.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(readU16(bytes, offset)) |
           (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

// The inverse of readU16. writeU32 stores its low word first, matching readU32.
void writeU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void writeU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    writeU16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    writeU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Records start at 64, and the image is 32832 bytes for 2048 records, so each record is 16 bytes.
// Record 1 starts at 80 and record 2047 at 32816.
std::size_t recordOffset(std::size_t recordIndex) {
    return kRecordsOffset + kKeyFunctionRecordSize * recordIndex;
}

// Sums bytes 0 to 30 and keeps the low 8 bits: bytes summing to 300 give 44.
std::uint8_t headerChecksum(std::span<const std::uint8_t> image) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kHeaderChecksumOffset; ++i) {
        sum += image[i];
    }
    return static_cast<std::uint8_t>(sum & 0xFF);
}

void writeImageHeader(std::span<std::uint8_t> image, std::size_t macroCount, std::uint32_t textSize,
                      std::uint8_t flag) {
    // Zeroing first leaves bytes 20 to 29, which no field below sets, at 0 before the checksum is
    // taken.
    std::fill(image.begin(), image.begin() + kImageHeaderSize, std::uint8_t{0});
    writeU16(image, 0, kImageMagic);
    writeU16(image, 2, kImageHeaderSize);
    writeU16(image, 4, 3);
    writeU16(image, 6, 1);
    // For 2 macro blocks of 32512 bytes and 100 text bytes: 65024 + 100 + 32832 = 97956.
    const auto total =
        static_cast<std::uint32_t>(macroCount * kMacroBlockSize + textSize + kImageSize);
    writeU32(image, kHeaderTotalOffset, total);
    writeU16(image, 12, kKeyFunctionRecordCount);
    writeU16(image, kHeaderMacroCountOffset, static_cast<std::uint16_t>(macroCount));
    writeU32(image, kHeaderTextSizeOffset, textSize);
    image[kHeaderFlagOffset] = flag;
    // Written last because the checksum covers the flag and every other byte before offset 31.
    image[kHeaderChecksumOffset] = headerChecksum(image);
}

// The first failing check is returned, in the enum's order. The total is checked against the
// header's own counts, not against fileSize; describedFileLength gives that length.
ProfileFileCheck checkProfileHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (fileSize >= (std::uint64_t{1} << 32) || fileSize < kImageSize ||
        head.size() < kImageHeaderSize) {
        return ProfileFileCheck::Size;
    }
    if (readU16(head, 0) != kImageMagic) {
        return ProfileFileCheck::Magic;
    }
    if (readU16(head, 2) != kImageHeaderSize) {
        return ProfileFileCheck::HeaderLength;
    }
    if (readU16(head, 4) != 3 || readU16(head, 6) != 1) {
        return ProfileFileCheck::Constants;
    }
    // Widened to 64 bits so N x 32512 + T + 32832 cannot wrap. 65535 blocks with a text size near
    // 4 GiB would overflow 32 bits. A count over 100 that is consistent passes Total and then
    // fails MacroBlocks.
    const std::uint64_t total = readU32(head, kHeaderTotalOffset);
    const std::uint64_t macroCount = readU16(head, kHeaderMacroCountOffset);
    const std::uint64_t textSize = readU32(head, kHeaderTextSizeOffset);
    if (total < kImageSize || total != macroCount * kMacroBlockSize + textSize + kImageSize) {
        return ProfileFileCheck::Total;
    }
    if (readU16(head, 12) != kKeyFunctionRecordCount) {
        return ProfileFileCheck::RecordCount;
    }
    if (macroCount > kMaxImportedMacroBlocks) {
        return ProfileFileCheck::MacroBlocks;
    }
    if (head[kHeaderFlagOffset] > 1) {
        return ProfileFileCheck::Flag;
    }
    if (head[kHeaderChecksumOffset] != headerChecksum(head)) {
        return ProfileFileCheck::Checksum;
    }
    return ProfileFileCheck::Valid;
}

// Computed in 64 bits from the header's counts, not from the total field. Even 65535 blocks and a
// 0xFFFFFFFF text size stay far below 2^64.
std::uint64_t describedFileLength(std::span<const std::uint8_t> head) {
    return kImageSize + std::uint64_t{readU16(head, kHeaderMacroCountOffset)} * kMacroBlockSize +
           readU32(head, kHeaderTextSizeOffset);
}

ProfileFileCheck checkMacroBlockIdentifiers(std::span<const std::uint8_t> file) {
    // A file too short to hold the image has no macro blocks to check here; checkProfileHeader
    // reports it as Size.
    if (file.size() < kImageSize) {
        return ProfileFileCheck::Valid;
    }
    const std::size_t count = readU16(file, kHeaderMacroCountOffset);
    std::bitset<kMaxMacroIdentifier + 1> used;
    // Block m starts at 32832 + m x 32512. The loop stops at the first block that does not fit
    // wholly in file, so a truncated file is checked only up to there.
    for (std::size_t m = 0; m < count; ++m) {
        const std::size_t block = kImageSize + m * kMacroBlockSize;
        if (block + kMacroBlockSize > file.size()) {
            break;
        }
        const std::uint16_t id = readU16(file, block + kMacroIdentifierOffset);
        // Identifier 0 is refused like one above the maximum. used is indexed by the identifier
        // itself, hence kMaxMacroIdentifier + 1 bits. Identifiers 3, 7, 3 fail at the third block.
        if (id < 1 || id > kMaxMacroIdentifier || used[id]) {
            return ProfileFileCheck::MacroIdentifiers;
        }
        used[id] = true;
    }
    return ProfileFileCheck::Valid;
}

std::string_view profileFileCheckName(ProfileFileCheck check) {
    switch (check) {
        case ProfileFileCheck::Valid:
            return "valid";
        case ProfileFileCheck::Size:
            return "size: the file is missing, shorter than 32832 bytes or 4 GiB or more";
        case ProfileFileCheck::Magic:
            return "magic: the file does not start with 46 44";
        case ProfileFileCheck::HeaderLength:
            return "header length: the word at offset 2 is not 32";
        case ProfileFileCheck::Constants:
            return "constants: the words at offsets 4 and 6 are not 3 and 1";
        case ProfileFileCheck::Total:
            return "total: the size at offset 8 does not match the macro blocks and text area";
        case ProfileFileCheck::RecordCount:
            return "record count: the word at offset 12 is not 2048";
        case ProfileFileCheck::MacroBlocks:
            return "macro blocks: more than 100";
        case ProfileFileCheck::Flag:
            return "flag: the byte at offset 30 is neither 0 nor 1";
        case ProfileFileCheck::Checksum:
            return "checksum: the byte at offset 31 is not the sum of bytes 0 to 30";
        case ProfileFileCheck::MacroIdentifiers:
            return "macro identifiers: a macro block's identifier is outside 1 to 100 or is used "
                   "by two blocks";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

}  // namespace quillmar
