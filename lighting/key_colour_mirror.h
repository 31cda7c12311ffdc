// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's mirror of the keyboard's key colour table: 4 blocks of 512 bytes, one per
// profile 0..3, the colour of key position k of profile p at 512 x p + 3 x k. It is filled from
// the user-mode files and never read back from the keyboard. Beside it, each key button keeps one
// "linked" flag per profile: a linked key follows the user mode's base colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lighting/key_colour_keys.h"
#include "lighting/lighting_group.h"
#include "lighting/lighting_record.h"

namespace quillmar {

inline constexpr std::size_t kKeyColourBlockSize = 512;
inline constexpr int kKeyColourProfiles = 4;

// Profiles 0..2 and the user modes' template (3) have a key colour table.
constexpr bool hasKeyColourTable(int profile) {
    return profile >= 0 && profile < kKeyColourProfiles;
}
inline constexpr int kKeysPerColourWrite = 18;  // 54 bytes in one WriteKeyColors

class KeyColourMirror {
public:
    // Profiles outside 0..3 and positions outside the block read as black and are not written.
    RgbColour colour(int profile, int position) const;
    void setColour(int profile, int position, const RgbColour& colour);

    bool linked(int profile, std::size_t buttonIndex) const;
    void setLinked(int profile, std::size_t buttonIndex, bool linked);

    // The colour a key button shows for a profile (G keys: position 125); black for an unknown
    // button.
    RgbColour buttonColour(int profile, int buttonId) const;

    std::span<const std::uint8_t, kKeyColourBlockSize> block(int profile) const;

private:
    std::array<std::uint8_t, kKeyColourBlockSize * kKeyColourProfiles> table_{};
    std::array<std::array<bool, kKeyColourProfiles>, kKeyColourButtonCount> linked_{};
};

// Sending a profile's table: WriteKeyColors of 54 bytes from 512 x profile + 54 x k, first key
// position 18 x k, for k = 0 .. keyPositions / 18, in one group (8 writes for 126 or 128 keys).
LightingGroup keyColourTableGroup(int profile,
                                  std::span<const std::uint8_t, kKeyColourBlockSize> block,
                                  int keyPositions);

// One key: a 3-byte WriteKeyColors at its position.
LightingGroup singleKeyColourGroup(int profile, int position, const RgbColour& colour);

}  // namespace quillmar
