// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random profiles built into key tables and decoded back give the same records, for the fields
// the keyboard stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "keys/key_table_codec.h"
#include "tests/records/default_key_tables.h"
#include "tests/records/round_trip_keys.h"

namespace quillmar {
namespace {

// One random case: records is what the profile asks for, and macroIds is its macro list in order.
// expected starts as the reset block, with type and value set only for keys the default table
// holds.
struct Profile {
    KeyFunctionBlock records;
    std::vector<std::uint16_t> macroIds;
    KeyFunctionBlock expected;  // what decoding the built table must give
};

// The factory table with the 18 G keys placed on positions that hold no key.
std::array<std::uint8_t, 512> factoryTableWithGKeys() {
    // Each empty position among the first 128 gets the next G key, from 1 up to kGKeyCount, so the
    // G keys land in position order. The test below relies on the first of them sitting at
    // position 6.
    std::array<std::uint8_t, 512> table = test::factoryKeyTable();
    int g = 1;
    for (int p = 0; p < 128 && g <= kGKeyCount; ++p) {
        if (keyTableEntryAt(table, p) == KeyTableEntry{}) {
            setKeyTableEntry(table, p, {kEntryGKey, kGKeyMarker, static_cast<std::uint8_t>(g++)});
        }
    }
    return table;
}

class ProfileMaker {
public:
    explicit ProfileMaker(std::uint32_t seed) : random_(seed) {}

    // Records are drawn for every key index, but expected is filled only for indexes named among
    // the first `positions` entries of defaults. Each of those goes through keptRecord with that
    // key's own code.
    Profile make(std::span<const std::uint8_t> defaults, int positions) {
        Profile profile;
        profile.expected = resetKeyFunctionBlock();
        // A macro list of 0..12 macros with distinct identifiers in random order.
        std::vector<std::uint16_t> ids(100);
        // Identifiers 1 to 100, shuffled and then cut to 0 to 12 of them, are distinct, nonzero
        // and unordered.
        std::iota(ids.begin(), ids.end(), std::uint16_t{1});
        std::shuffle(ids.begin(), ids.end(), random_);
        ids.resize(static_cast<std::size_t>(pick(0, 12)));
        profile.macroIds = ids;

        for (std::size_t k = 0; k < profile.records.size(); ++k) {
            KeyFunctionRecord& record = profile.records[k];
            record = randomRecord(profile.macroIds);
            // These fields are randomized although the table keeps none of them, so expected
            // leaves them at their reset values.
            record.extra = static_cast<std::uint16_t>(pick(0, 0xFFFF));
            record.mark = static_cast<std::uint32_t>(pick(0, 1));
            record.spare = static_cast<std::uint32_t>(pick(0, 1000));
        }
        std::set<int> present;
        for (int p = 0; p < positions; ++p) {
            // The set keeps each key index once, even when a key sits at several positions.
            present.insert(keyIndexOf(keyCodeOfEntry(keyTableEntryAt(defaults, p))));
        }
        // Index 0 is dropped, so it never gets an expected record.
        present.erase(0);
        for (const int k : present) {
            // Indexes below 256 map back through keyCodeOfIndex. From 256 up they are G-key slots
            // coded as index + 256, so index 256 is 0x200, the code a G-key entry with b = 1
            // gives.
            const KeyCode own = static_cast<KeyCode>(k < 256 ? keyCodeOfIndex(k) : k + 256);
            KeyFunctionRecord& expected = profile.expected[static_cast<std::size_t>(k)];
            const KeyFunctionRecord stored =
                keptRecord(profile.records[static_cast<std::size_t>(k)], own, profile.macroIds);
            // Only type and value take the kept result; every other field of the expected record
            // stays as reset.
            expected.type = stored.type;
            expected.value = stored.value;
        }
        return profile;
    }

private:
    // Both bounds are inclusive.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    KeyFunctionRecord randomRecord(const std::vector<std::uint16_t>& macroIds) {
        static const std::vector<KeyCode> singleKeys = test::singleKeysKeptByTheKeyboard();
        KeyFunctionRecord record;
        const int type = pick(0, 9);
        // A draw of 9 is spread over 9 to 0xFFFF, so type values beyond the low ones are covered
        // too.
        record.type = static_cast<KeyFunctionType>(type == 9 ? pick(9, 0xFFFF) : type);
        switch (record.type) {
            case KeyFunctionType::SingleKey:
                record.value = singleKeys[static_cast<std::size_t>(
                    pick(0, static_cast<int>(singleKeys.size()) - 1))];
                break;
            case KeyFunctionType::Macro:
                // Mostly identifiers of the list, sometimes one it does not have.
                record.value = (macroIds.empty() || pick(0, 4) == 0)
                                   ? pick(0, 100)
                                   : macroIds[static_cast<std::size_t>(
                                         pick(0, static_cast<int>(macroIds.size()) - 1))];
                break;
            case KeyFunctionType::Media:
                record.value = pick(0, kMediaKeyCount - 1);
                break;
            case KeyFunctionType::FunctionKey:
                record.value = pick(0, 10);
                break;
            case KeyFunctionType::LaunchProgram:
            case KeyFunctionType::TextBlock:
                record.value = pick(0, 5000) * 2;  // a text offset; the keyboard keeps none
                break;
            default:
                break;
        }
        return record;
    }

    // What the keyboard keeps of a record of the key `own`.
    static KeyFunctionRecord keptRecord(const KeyFunctionRecord& record, KeyCode own,
                                        const std::vector<std::uint16_t>& macroIds) {
        KeyFunctionRecord kept;
        switch (record.type) {
            case KeyFunctionType::Disabled:
            case KeyFunctionType::TextBlock:
                kept.type = KeyFunctionType::Disabled;
                break;
            case KeyFunctionType::SingleKey:
                // A key given its own function is the default entry.
                if (record.value != own) {
                    kept = {KeyFunctionType::SingleKey, 0, record.value};
                }
                break;
            case KeyFunctionType::Macro: {
                // The keyboard knows macros by position; decoding numbers them from 1.
                const auto found = std::find(macroIds.begin(), macroIds.end(), record.value);
                // An identifier missing from the list gives position 0 and so value 1, the same as
                // the first macro. With the list {42, 7}, identifier 7 gives 2.
                const auto position = found == macroIds.end() ? 0 : found - macroIds.begin();
                kept = {KeyFunctionType::Macro, 0, static_cast<std::int32_t>(position + 1)};
                break;
            }
            case KeyFunctionType::StopMacro:
                kept.type = KeyFunctionType::StopMacro;
                break;
            case KeyFunctionType::Media:
            case KeyFunctionType::FunctionKey:
                kept = {record.type, 0, record.value};
                break;
            default:
                break;  // Default, LaunchProgram and unknown types leave the default entry
        }
        return kept;
    }

    // Seeded per test, so each run draws the same profiles and a failing profile index can be
    // reproduced.
    std::mt19937 random_;
};

void expectRoundTrip(std::span<const std::uint8_t> defaults, int positions, std::uint32_t seed) {
    ProfileMaker maker(seed);
    // Each seed runs 150 profiles; each is built against the default table, decoded back and
    // compared key index by key index.
    for (int i = 0; i < 150; ++i) {
        const Profile profile = maker.make(defaults, positions);
        const KeyTable table =
            buildKeyTable(profile.records, profile.macroIds, defaults, positions);
        const KeyFunctionBlock decoded = decodeKeyTable(table, defaults, positions);
        for (std::size_t k = 0; k < decoded.size(); ++k) {
            // ASSERT stops the test at the first mismatch, and the message names the profile, the
            // index and the original type and value.
            ASSERT_EQ(decoded[k], profile.expected[k])
                << "profile " << i << " key index " << k << " type "
                << static_cast<int>(profile.records[k].type) << " value "
                << profile.records[k].value;
        }
        // Building the decoded records again gives the same table.
        ASSERT_EQ(buildKeyTable(decoded, {}, defaults, positions),
                  buildKeyTable(profile.expected, {}, defaults, positions));
    }
}

TEST(KeyTableRoundTrip, FactoryTable128Positions) {
    expectRoundTrip(test::factoryKeyTable(), 128, 1);
}

TEST(KeyTableRoundTrip, FactoryTable126Positions) {
    // 378 bytes are 126 entries of three, so the last two table positions are out of reach for
    // both building and decoding.
    expectRoundTrip(std::span(test::factoryKeyTable()).first(378), 126, 2);
}

TEST(KeyTableRoundTrip, BuiltInTable) {
    expectRoundTrip(test::builtInKeyTable(), 128, 3);
}

TEST(KeyTableRoundTrip, TableWithGKeys) {
    const auto table = factoryTableWithGKeys();
    // Makes sure the G keys were placed, so the run reaches the index slots from 256 up.
    ASSERT_EQ(keyCodeOfEntry(keyTableEntryAt(table, 6)), 0x200);
    expectRoundTrip(table, 128, 4);
}

// Puts the same single key on every key index, then builds and decodes once per kept single key.
// For each key the factory table holds, the key whose own code it is reads back as Default, and
// every other key reads back as that single key.
TEST(KeyTableRoundTrip, EveryKeptSingleKeyOnEveryKeyOfTheFactoryTable) {
    const auto& defaults = test::factoryKeyTable();
    for (const KeyCode single : test::singleKeysKeptByTheKeyboard()) {
        // Index 0 stays as reset, since the loop below starts at 1.
        KeyFunctionBlock block = resetKeyFunctionBlock();
        // Every key index the table can name: the keys and the G-key slots.
        for (std::size_t k = 1; k < block.size(); ++k) {
            block[k] = {KeyFunctionType::SingleKey, 0, single};
        }
        const KeyFunctionBlock decoded =
            decodeKeyTable(buildKeyTable(block, {}, defaults, 128), defaults, 128);
        for (int p = 0; p < 128; ++p) {
            const KeyCode own = keyCodeOfEntry(keyTableEntryAt(defaults, p));
            // Positions without a key have no record of their own to check.
            if (own == kNoKey) {
                continue;
            }
            const KeyFunctionRecord& record = decoded[static_cast<std::size_t>(keyIndexOf(own))];
            if (own == single) {
                EXPECT_EQ(record.type, KeyFunctionType::Default) << std::hex << single;
            } else {
                EXPECT_EQ(record.type, KeyFunctionType::SingleKey) << std::hex << single;
                EXPECT_EQ(record.value, single) << std::hex << single << " on " << own;
            }
        }
    }
}

}  // namespace
}  // namespace quillmar
