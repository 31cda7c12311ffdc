// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/key_colour_mirror.h"

#include <algorithm>
#include <optional>

namespace quillmar {
namespace {

// Byte offset of a key's colour in the table; nullopt outside it.
std::optional<std::size_t> colourOffset(int profile, int position) {
    // Rejects profiles outside 0..3 and negative positions; the || stops before the cast, so a
    // negative position is never cast. It also rejects any position whose three bytes would end
    // past 512. Position 169 ends at 510 and is accepted, while 170 would end at 513, so positions
    // beyond the 126-position grid still fit. For example, profile 2, position 110 gives 1024 +
    // 330 = 1354.
    if (!hasKeyColourTable(profile) || position < 0 ||
        static_cast<std::size_t>(position) * 3 + 3 > kKeyColourBlockSize) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(profile) * kKeyColourBlockSize +
           static_cast<std::size_t>(position) * 3;
}

}  // namespace

// An offset that is out of range gives a default RgbColour, without reading the table.
RgbColour KeyColourMirror::colour(int profile, int position) const {
    const auto at = colourOffset(profile, position);
    if (!at) {
        return {};
    }
    // The three bytes are stored as red, green, blue.
    return {table_[*at], table_[*at + 1], table_[*at + 2]};
}

// A write out of range is dropped without any report to the caller.
void KeyColourMirror::setColour(int profile, int position, const RgbColour& colour) {
    if (const auto at = colourOffset(profile, position)) {
        table_[*at] = colour.red;
        table_[*at + 1] = colour.green;
        table_[*at + 2] = colour.blue;
    }
}

// linked_ is indexed by button first and profile second. buttonIndex is an index into
// keyColourButtons(), not a button id. A bad profile or index reads as not linked.
bool KeyColourMirror::linked(int profile, std::size_t buttonIndex) const {
    if (!hasKeyColourTable(profile) || buttonIndex >= linked_.size()) {
        return false;
    }
    return linked_[buttonIndex][static_cast<std::size_t>(profile)];
}

// As in setColour, an index or profile out of range is ignored.
void KeyColourMirror::setLinked(int profile, std::size_t buttonIndex, bool linked) {
    if (hasKeyColourTable(profile) && buttonIndex < linked_.size()) {
        linked_[buttonIndex][static_cast<std::size_t>(profile)] = linked;
    }
}

// All nine G key entries carry position 125, so they always show the same colour.
RgbColour KeyColourMirror::buttonColour(int profile, int buttonId) const {
    const auto index = keyColourButtonIndex(buttonId);
    if (!index) {
        return {};
    }
    return colour(profile, keyColourButtons()[*index].position);
}

// A profile without a table falls back to block 0 instead of failing, so profile 7 gets profile
// 0's bytes.
std::span<const std::uint8_t, kKeyColourBlockSize> KeyColourMirror::block(int profile) const {
    const std::size_t p = hasKeyColourTable(profile) ? static_cast<std::size_t>(profile) : 0;
    return std::span<const std::uint8_t, kKeyColourBlockSize>(
        table_.data() + p * kKeyColourBlockSize, kKeyColourBlockSize);
}

LightingGroup keyColourTableGroup(int profile,
                                  std::span<const std::uint8_t, kKeyColourBlockSize> block,
                                  int keyPositions) {
    LightingGroup group;
    group.kind = LightingGroup::Kind::KeyColours;
    group.profile = profile;
    // 18 keys × 3 bytes = 54 bytes per write.
    constexpr std::size_t chunk = kKeysPerColourWrite * 3;
    // Runs keyPositions / 18 + 1 times, so a final partial chunk is still covered; a negative
    // count acts as 0 and sends one write. For example, 126 gives k = 0..7, eight writes covering
    // positions 0..143.
    for (int k = 0; k <= std::max(keyPositions, 0) / kKeysPerColourWrite; ++k) {
        const std::size_t from = static_cast<std::size_t>(k) * chunk;
        // At k = 9 the chunk would need bytes 486..539, past the 512-byte block, so a group never
        // holds more than nine writes (k = 0..8).
        if (from + chunk > block.size()) {
            break;  // never beyond the profile's block
        }
        // Each write starts at key position 18 × k and copies its 54 bytes from the block, not
        // from the mirror itself.
        group.keyColours.push_back(
            {k * kKeysPerColourWrite,
             std::vector<std::uint8_t>(block.begin() + static_cast<long>(from),
                                       block.begin() + static_cast<long>(from + chunk))});
    }
    return group;
}

// Profile and position are not range-checked here. The three bytes go in red, green, blue order.
LightingGroup singleKeyColourGroup(int profile, int position, const RgbColour& colour) {
    LightingGroup group;
    group.kind = LightingGroup::Kind::KeyColours;
    group.profile = profile;
    group.keyColours.push_back({position, {colour.red, colour.green, colour.blue}});
    return group;
}

}  // namespace quillmar
