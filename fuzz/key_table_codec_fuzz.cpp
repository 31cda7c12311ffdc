// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary key tables and default key tables of any length and position count: decoding never
// reads outside the tables and gives only well-formed records, and building from what was decoded
// keeps every position without a key and everything beyond the positions as it was.
//
// Input: one byte of position count, one byte that says where the key table ends and the default
// key table begins in the remaining bytes, then the bytes of both tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

#include "keys/key_table_codec.h"

namespace {

using namespace quillmar;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int positions = data[0];
    const std::span<const std::uint8_t> rest(data + 2, size - 2);
    const std::size_t split = rest.size() * data[1] / 256;
    // Copies, so that a read beyond either table is a read beyond its own allocation.
    const std::vector<std::uint8_t> keyTable(rest.begin(), rest.begin() + static_cast<long>(split));
    const std::vector<std::uint8_t> defaults(rest.begin() + static_cast<long>(split), rest.end());

    const KeyFunctionBlock block = decodeKeyTable(keyTable, defaults, positions);
    for (std::size_t k = 0; k < block.size(); ++k) {
        const KeyFunctionRecord& record = block[k];
        check(static_cast<std::uint16_t>(record.type) <= 8);
        check(record.extra == gKeyIdentifier(static_cast<int>(k)));
        check(record.mark == 0 && record.spare == 0);
    }
    check(block[0].type == KeyFunctionType::Default);

    std::vector<std::uint16_t> identifiers(255);
    std::iota(identifiers.begin(), identifiers.end(), std::uint16_t{1});
    const KeyTable built = buildKeyTable(block, identifiers, defaults, positions);
    const std::size_t copied = std::min(defaults.size(), built.size());
    const int held = static_cast<int>(std::min(copied / 3, static_cast<std::size_t>(positions)));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const int position = static_cast<int>(i / 3);
        const bool built_here =
            position < held && keyCodeOfEntry(keyTableEntryAt(defaults, position)) != kNoKey;
        if (!built_here) {
            check(built[i] == (i < copied ? defaults[i] : 0));
        }
    }
    // Decoding what was built gives records that build the same table again.
    const KeyFunctionBlock again = decodeKeyTable(built, defaults, positions);
    const KeyTable rebuilt = buildKeyTable(again, identifiers, defaults, positions);
    check(buildKeyTable(decodeKeyTable(rebuilt, defaults, positions), identifiers, defaults,
                        positions) == rebuilt);
    return 0;
}
