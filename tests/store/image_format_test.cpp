// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/image_format.h"

#include <gtest/gtest.h>

#include "store/settings_image.h"

namespace quillmar {
namespace {

// Pins the bytes of the default image: a fixed 16-byte head, a checksum at byte 31, the
// device-info template from byte 32, and nothing else set from byte 64 on except the G-key
// identifiers.
TEST(ImageFormat, DefaultImageBytes) {
    const ImageContent content = defaultImageContent();
    const std::vector<std::uint8_t> expectedHead{0x46, 0x44, 0x20, 0x00, 0x03, 0x00, 0x01, 0x00,
                                                 0x40, 0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00};
    EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), content.image.begin()));
    // The checksum at byte 31 is the low byte of the sum of bytes 0 through 30, so a sum of 0x1A3
    // must leave 0xA3 there.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 31; ++i) {
        sum += content.image[i];
    }
    EXPECT_EQ(content.image[31], sum & 0xFF);
    EXPECT_TRUE(std::equal(deviceInfoTemplate().begin(), deviceInfoTemplate().end(),
                           content.image.begin() + 32));
    EXPECT_EQ(content.image[32], 0x4B);
    EXPECT_EQ(content.image[51], 0x79);
    // G-key identifiers in block 0 only; every other record byte is 0.
    EXPECT_EQ(content.record(0, 256).extra, 0x0301);
    EXPECT_EQ(content.record(0, 264).extra, 0x0309);
    EXPECT_EQ(content.record(0, 265).extra, 0x1301);
    EXPECT_EQ(content.record(0, 273).extra, 0x1309);
    EXPECT_EQ(content.record(1, 256).extra, 0);
    std::size_t nonZero = 0;
    // Counts the non-zero bytes from 64 to the end of the image; 36 leaves room only for the two
    // bytes of each of the 18 identifiers, so any other stray byte fails.
    for (std::size_t i = 64; i < kImageSize; ++i) {
        nonZero += content.image[i] != 0 ? 1u : 0u;
    }
    EXPECT_EQ(nonZero, 18u * 2u) << "only the 18 two-byte identifiers";
}

// A valid header with the given macro count and text size.
std::array<std::uint8_t, 32> header(std::size_t macros, std::uint32_t text, std::uint8_t flag = 0) {
    // writeImageHeader writes into an image-sized buffer, so a whole zeroed image is built and
    // only its first 32 bytes, the header, are kept.
    std::array<std::uint8_t, kImageSize> image{};
    writeImageHeader(image, macros, text, flag);
    std::array<std::uint8_t, 32> head{};
    std::copy_n(image.begin(), 32, head.begin());
    return head;
}

// Each case spoils one header byte and expects the check named for it; the calls after the loop
// cover the file size, the accepted flag value and the macro block count limit.
TEST(ImageFormat, ImportCheckTable) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        ProfileFileCheck expected;
    };
    const Case cases[] = {
        {"magic", 0, 0x47, ProfileFileCheck::Magic},
        {"header length", 2, 33, ProfileFileCheck::HeaderLength},
        {"constant at 4", 4, 2, ProfileFileCheck::Constants},
        {"constant at 6", 6, 0, ProfileFileCheck::Constants},
        {"total", 8, 0x41, ProfileFileCheck::Total},
        {"record count", 12, 0x01, ProfileFileCheck::RecordCount},
        {"flag", 30, 2, ProfileFileCheck::Flag},
        {"checksum", 31, 0x00, ProfileFileCheck::Checksum},
    };
    for (const Case& c : cases) {
        auto head = header(0, 0);
        head[c.offset] = c.value;
        // The checksum case leaves byte 31 spoiled; every other case gets a recomputed checksum,
        // so its own check, not the checksum's, has to catch it.
        if (c.offset != 31) {
            head[31] = headerChecksum(head);  // each check fails on its own
        }
        EXPECT_EQ(checkProfileHeader(head, kImageSize), c.expected) << c.name;
    }
    EXPECT_EQ(checkProfileHeader(header(0, 0), kImageSize), ProfileFileCheck::Valid);
    // One byte short of an image, or a length of 2^32, both fail as Size.
    EXPECT_EQ(checkProfileHeader(header(0, 0), kImageSize - 1), ProfileFileCheck::Size);
    EXPECT_EQ(checkProfileHeader(header(0, 0), std::uint64_t{1} << 32), ProfileFileCheck::Size);
    // Flag 1 is accepted, while the flag case above shows that 2 is not.
    EXPECT_EQ(checkProfileHeader(header(0, 0, 1), kImageSize), ProfileFileCheck::Valid);
    // The total is not compared with the real length: 101 blocks are refused for their number.
    EXPECT_EQ(checkProfileHeader(header(101, 0), kImageSize), ProfileFileCheck::MacroBlocks);
    // 100 macro blocks is the largest count accepted.
    EXPECT_EQ(checkProfileHeader(header(100, 0), kImageSize), ProfileFileCheck::Valid);
}

TEST(ImageFormat, AnyHeaderByteChangedWithoutTheChecksumIsInvalid) {
    // Flipping the low bit of any of bytes 0 to 30 while keeping the old checksum must be caught
    // by some check; which one is not pinned.
    for (std::size_t i = 0; i < 31; ++i) {
        auto head = header(2, 64);
        head[i] ^= 0x01;
        EXPECT_NE(checkProfileHeader(head, kImageSize), ProfileFileCheck::Valid) << "byte " << i;
    }
}

// The identifier check looks at the macro blocks that follow the image: each in 1..100, none used
// twice; blocks past the end of what was read are not looked at.
TEST(ImageFormat, MacroBlockIdentifierCheckTable) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> identifiers;
        std::size_t blocksPresent;
        ProfileFileCheck expected;
    };
    const Case cases[] = {
        {"none", {}, 0, ProfileFileCheck::Valid},
        {"1 and 100", {1, 100}, 2, ProfileFileCheck::Valid},
        {"0", {1, 0}, 2, ProfileFileCheck::MacroIdentifiers},
        {"101", {101}, 1, ProfileFileCheck::MacroIdentifiers},
        {"0xFFFF", {0xFFFF}, 1, ProfileFileCheck::MacroIdentifiers},
        {"repeated", {4, 7, 4}, 3, ProfileFileCheck::MacroIdentifiers},
        {"repeated in a block not read", {4, 4}, 1, ProfileFileCheck::Valid},
    };
    for (const Case& c : cases) {
        // The file holds only blocksPresent blocks after the image while the header counts every
        // identifier, so in the last case the header names two blocks and only one is read.
        std::vector<std::uint8_t> file(kImageSize + c.blocksPresent * kMacroBlockSize, 0);
        writeImageHeader(file, c.identifiers.size(), 0, 0);
        for (std::size_t m = 0; m < c.blocksPresent; ++m) {
            // Each identifier goes at byte 506 of its own block, as a 16-bit value.
            writeU16(file, kImageSize + m * kMacroBlockSize + 506, c.identifiers[m]);
        }
        EXPECT_EQ(checkMacroBlockIdentifiers(file), c.expected) << c.name;
    }
    // The name given for this result begins with an 18-character prefix.
    EXPECT_EQ(profileFileCheckName(ProfileFileCheck::MacroIdentifiers).substr(0, 18),
              "macro identifiers:");
}

}  // namespace
}  // namespace quillmar
