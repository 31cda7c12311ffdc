// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_function_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quillmar {
namespace {

// A record is 16 bytes: type (2), extra (2), value (4), mark (4), spare (4), each little-endian.
// Value -2 is two's complement, FE FF FF FF; Macro (4) becomes 04 00; extra 0x1302 becomes 02 13.
TEST(KeyFunctionRecord, BytesAreLittleEndianInRecordOrder) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::Macro;
    record.extra = 0x1302;
    record.value = -2;
    record.mark = 1;
    record.spare = 0xA1B2C3D4;
    std::array<std::uint8_t, kKeyFunctionRecordSize> bytes{};
    record.toBytes(bytes);
    const std::array<std::uint8_t, 16> expected{0x04, 0x00, 0x02, 0x13, 0xFE, 0xFF, 0xFF, 0xFF,
                                                0x01, 0x00, 0x00, 0x00, 0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(bytes, expected);
    // Reading the bytes back gives an equal record, so no field is lost either way.
    EXPECT_EQ(KeyFunctionRecord::fromBytes(bytes), record);
}

TEST(KeyFunctionRecord, TypesAboveEightAreKeptAsTheyAre) {
    // Only the first two bytes are set, so the type reads 0x1234 and every other field is zero.
    const std::array<std::uint8_t, 16> bytes{0x34, 0x12};
    const KeyFunctionRecord record = KeyFunctionRecord::fromBytes(bytes);
    EXPECT_EQ(static_cast<std::uint16_t>(record.type), 0x1234);
    std::array<std::uint8_t, 16> again{};
    record.toBytes(again);
    // An unknown type survives the round trip unchanged.
    EXPECT_EQ(again, bytes);
}

// These numbers are what records store; renumbering the enum would make stored records read as
// other types.
TEST(KeyFunctionRecord, TheTypeValuesAreTheStoredOnes) {
    EXPECT_EQ(static_cast<int>(KeyFunctionType::Default), 0);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::Disabled), 1);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::SingleKey), 2);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::LaunchProgram), 3);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::Macro), 4);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::StopMacro), 5);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::TextBlock), 6);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::Media), 7);
    EXPECT_EQ(static_cast<int>(KeyFunctionType::FunctionKey), 8);
}

TEST(KeyFunctionBlock, RecordKSitsAtSixteenTimesK) {
    std::vector<std::uint8_t> bytes(kKeyFunctionBlockSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The i / 256 term keeps each 256-byte stretch from repeating the one before, so a record
        // read from a wrong offset would differ.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    const KeyFunctionBlock block =
        keyFunctionBlockFromBytes(std::span<const std::uint8_t, kKeyFunctionBlockSize>(bytes));
    // Record k starts at byte 16 * k; k = 511 shows the block holds 512 records.
    for (std::size_t k : {0u, 1u, 30u, 256u, 511u}) {
        EXPECT_EQ(block[k], KeyFunctionRecord::fromBytes(
                                std::span(bytes).subspan(16 * k).first<kKeyFunctionRecordSize>()))
            << k;
    }
    std::vector<std::uint8_t> again(kKeyFunctionBlockSize);
    keyFunctionBlockToBytes(block, std::span<std::uint8_t, kKeyFunctionBlockSize>(again));
    // Writing the block out gives back exactly the input bytes.
    EXPECT_EQ(again, bytes);
}

TEST(GKeyIdentifiers, SlotsGetTheirIdentifiers) {
    // Slots 256–264 get 0x0301–0x0309 and slots 265–273 get 0x1301–0x1309: 260 = 256 + 4 gives
    // 0x0305. Every slot outside 256..273, negatives included, gets 0.
    EXPECT_EQ(gKeyIdentifier(256), 0x0301);
    EXPECT_EQ(gKeyIdentifier(260), 0x0305);
    EXPECT_EQ(gKeyIdentifier(264), 0x0309);
    EXPECT_EQ(gKeyIdentifier(265), 0x1301);
    EXPECT_EQ(gKeyIdentifier(273), 0x1309);
    EXPECT_EQ(gKeyIdentifier(255), 0);
    EXPECT_EQ(gKeyIdentifier(274), 0);
    EXPECT_EQ(gKeyIdentifier(0), 0);
    EXPECT_EQ(gKeyIdentifier(-1), 0);
}

TEST(GKeyIdentifiers, AResetBlockHoldsOnlyTheIdentifiers) {
    // A reset block is all default records except extra, which holds gKeyIdentifier(k); only slots
    // 256..273 carry a nonzero one.
    const KeyFunctionBlock block = resetKeyFunctionBlock();
    for (std::size_t k = 0; k < block.size(); ++k) {
        KeyFunctionRecord expected;
        expected.extra = gKeyIdentifier(static_cast<int>(k));
        EXPECT_EQ(block[k], expected) << k;
    }
    EXPECT_EQ(block[256].extra, 0x0301);
    EXPECT_EQ(block[273].extra, 0x1309);
}

}  // namespace
}  // namespace quillmar
