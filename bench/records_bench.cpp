// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cost of the key table and macro area codecs at their largest: three 512-byte key tables (the
// 128-position controller) built and decoded, and macro lists of 100 macros with 4000 actions
// each. Such a list is far beyond the 16-bit macro area: encoding it ends at the size check, so
// the largest area that does fit is measured as well, and decoding is measured on an area whose
// 100 offsets all lead to one 4000-action entry (the most a keyboard's area can make us decode).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "keys/key_table_codec.h"
#include "macros/macro_area.h"
#include "macros/macro_keys.h"
#include "sim/default_key_table.h"

namespace {

using namespace quillmar;

// Position count passed to every key table build and decode below.
constexpr int kPositions = 128;

std::vector<KeyFunctionBlock> randomProfiles() {
    // Fixed seed 7 makes the three profiles identical from run to run, so timings compare across
    // runs.
    std::mt19937 random(7);
    // Three blocks, one per profile, each starting as the reset block before entries are
    // overwritten.
    std::vector<KeyFunctionBlock> profiles(3, resetKeyFunctionBlock());
    for (KeyFunctionBlock& block : profiles) {
        // Entries 1 to 255 are randomised; entry 0 keeps its reset value.
        for (std::size_t k = 1; k < 256; ++k) {
            // The remainder gives enum values 0 to 8. Only the four cases below draw a value;
            // every other type keeps value 0.
            const auto type = static_cast<KeyFunctionType>(random() % 9);
            std::int32_t value = 0;
            switch (type) {
                case KeyFunctionType::SingleKey:
                    // 0x01 plus 0 to 0x57, so values run from 0x01 to 0x58 inclusive.
                    value = static_cast<std::int32_t>(0x01 + random() % 0x58);
                    break;
                case KeyFunctionType::Macro:
                    // 1 to 100, the same range as the identifiers macroList assigns, so each drawn
                    // value names a macro in the list.
                    value = static_cast<std::int32_t>(1 + random() % 100);
                    break;
                case KeyFunctionType::Media:
                    value = static_cast<std::int32_t>(random() % 18);
                    break;
                case KeyFunctionType::FunctionKey:
                    value = static_cast<std::int32_t>(random() % 11);
                    break;
                default:
                    break;
            }
            block[k] = {type, 0, value};
        }
    }
    return profiles;
}

MacroList macroList(std::size_t actions, std::size_t nameLength) {
    // Always 100 default macros; the arguments set only each macro's action count and name length.
    MacroList list(100);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Identifiers run 1 to 100 in list order.
        list[i].identifier = static_cast<std::uint16_t>(i + 1);
        list[i].name = std::u16string(nameLength, u'm');
        for (std::size_t a = 0; a < actions; ++a) {
            // The first field steps by 10 and wraps every 500 actions (0 to 4990). The key cycles
            // 0x10 to 0x37 and the last field alternates 0, 1.
            list[i].actions.push_back({static_cast<std::uint32_t>(10 * (a % 500)),
                                       static_cast<KeyCode>(0x10 + a % 40),
                                       static_cast<std::uint16_t>(a % 2)});
        }
    }
    return list;
}

// 100 macros of 152 actions and 20-character names: 65416 bytes, close to the 16-bit limit.
MacroList largestFittingList() {
    return macroList(152, 20);
}

void BM_BuildThreeKeyTables(benchmark::State& state) {
    const auto profiles = randomProfiles();
    // 100 macros with no actions and empty names, enough for every Macro value 1 to 100 drawn
    // above to have an identifier.
    const MacroList macros = macroList(0, 0);
    const auto& defaults = sim::factoryDefaultKeyTable();
    for (auto _ : state) {
        for (const KeyFunctionBlock& block : profiles) {
            // Three builds per iteration, one per profile.
            benchmark::DoNotOptimize(buildKeyTable(block, macros, defaults, kPositions));
        }
    }
}
BENCHMARK(BM_BuildThreeKeyTables);

void BM_DecodeThreeKeyTables(benchmark::State& state) {
    const auto profiles = randomProfiles();
    const MacroList macros = macroList(0, 0);
    const auto& defaults = sim::factoryDefaultKeyTable();
    // Tables are built once before the timed loop, so only decoding is measured.
    std::vector<KeyTable> tables;
    for (const KeyFunctionBlock& block : profiles) {
        tables.push_back(buildKeyTable(block, macros, defaults, kPositions));
    }
    for (auto _ : state) {
        for (const KeyTable& table : tables) {
            benchmark::DoNotOptimize(decodeKeyTable(table, defaults, kPositions));
        }
    }
}
BENCHMARK(BM_DecodeThreeKeyTables);

void BM_EncodeMacroArea100x4000Refused(benchmark::State& state) {
    const MacroList list = macroList(4000, 249);
    for (auto _ : state) {
        // The limit is 255 * 128 = 32640 bytes. Only the outcome is kept, since the list is far
        // larger and encoding stops at the size check.
        const MacroAreaEncoding encoding = encodeMacroArea(list, 255 * 128);
        benchmark::DoNotOptimize(encoding.outcome);
    }
}
BENCHMARK(BM_EncodeMacroArea100x4000Refused);

void BM_EncodeLargestMacroArea(benchmark::State& state) {
    const MacroList list = largestFittingList();
    for (auto _ : state) {
        // 0xFFFF is the largest 16-bit length, and the 65416-byte list fits under it.
        benchmark::DoNotOptimize(encodeMacroArea(list, 0xFFFF));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(macroAreaLength(list, true)));
}
BENCHMARK(BM_EncodeLargestMacroArea);

void BM_DecodeLargestMacroArea(benchmark::State& state) {
    // Encoded once before timing; only the decode is measured.
    const MacroArea area = encodeMacroArea(largestFittingList(), 0xFFFF).area;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeMacroArea(area, u"Macro"));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(area.size()));
}
BENCHMARK(BM_DecodeLargestMacroArea);

// 100 offsets to one entry of 4000 actions: 100 macros of 4000 actions decoded from 16220 bytes.
void BM_DecodeMacroArea100x4000(benchmark::State& state) {
    MacroList one = macroList(4000, 0);
    // Keeps the first macro only: identifier 1, 4000 actions, empty name.
    one.resize(1);
    // In this single-macro layout the 16-byte header is followed by one 2-byte offset and then the
    // entry, which is why the entry starts at 18.
    MacroArea area = writeMacroArea(one, false);
    const std::size_t entry = 16 + 2;
    // Header plus 100 zeroed two-byte offsets: 16 + 200 = 216 bytes before the entry.
    MacroArea shared(16 + 200, 0);
    std::copy_n(area.begin(), 16, shared.begin());
    // Appends the lone entry after the offset table, at byte 216.
    shared.insert(shared.end(), area.begin() + static_cast<long>(entry), area.end());
    // Total length stored little-endian in bytes 2 and 3: 16220 = 0x3F5C gives 0x5C then 0x3F.
    shared[2] = static_cast<std::uint8_t>(shared.size() & 0xFF);
    shared[3] = static_cast<std::uint8_t>(shared.size() >> 8);
    // Byte 4 holds the macro count, here 100.
    shared[4] = 100;
    for (std::size_t i = 0; i < 100; ++i) {
        // Every offset points at 216, the shared entry. 216 fits in one byte, so the high byte is
        // 0.
        shared[16 + 2 * i] = 216 & 0xFF;
        shared[17 + 2 * i] = 0;
    }
    // Checked once before timing, so a layout the decoder rejects skips the benchmark instead of
    // timing a failure.
    if (decodeMacroArea(shared, u"Macro").size() != 100) {
        state.SkipWithError("the shared-entry area did not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeMacroArea(shared, u"Macro"));
    }
}
BENCHMARK(BM_DecodeMacroArea100x4000);

void BM_MacroBlocksToBytes100x4000(benchmark::State& state) {
    const MacroList list = macroList(4000, 249);
    // One fixed-size slot of kMacroBlockSize bytes per macro, back to back.
    std::vector<std::uint8_t> bytes(list.size() * kMacroBlockSize);
    for (auto _ : state) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // first<kMacroBlockSize>() turns the dynamic subspan into a fixed-extent span of
            // exactly one block.
            list[i].toBytes(std::span(bytes).subspan(i * kMacroBlockSize).first<kMacroBlockSize>());
        }
        // Keeps the buffer observable so the writes into it are not optimised away.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MacroBlocksToBytes100x4000);

void BM_MacroBlocksFromBytes100x4000(benchmark::State& state) {
    const MacroList list = macroList(4000, 249);
    std::vector<std::uint8_t> bytes(list.size() * kMacroBlockSize);
    // Blocks are encoded once outside timing; only fromBytes is measured.
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].toBytes(std::span(bytes).subspan(i * kMacroBlockSize).first<kMacroBlockSize>());
    }
    for (auto _ : state) {
        MacroList read;
        // A fresh list is made each iteration. The reserve stops regrowth, so the loop times
        // decoding and moves rather than reallocation.
        read.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            read.push_back(MacroBlock::fromBytes(std::span<const std::uint8_t>(bytes)
                                                     .subspan(i * kMacroBlockSize)
                                                     .first<kMacroBlockSize>()));
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MacroBlocksFromBytes100x4000);

}  // namespace
