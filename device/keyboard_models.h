// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard controllers we support and the sizes that depend on them.
#pragma once

#include <cstdint>
#include <optional>

namespace quillmar {

struct KeyboardModel {
    std::uint16_t vendorId;
    std::uint16_t productId;
    int keyPositions;  // 3-byte entries of a key table
    int keyTableSize;  // bytes of one profile's key table
};

inline constexpr KeyboardModel kModel7903{0x0C45, 0x7903, 126, 378};
inline constexpr KeyboardModel kModel505B{0x320F, 0x505B, 128, 512};

// The largest key table of any model: buffers of this size hold every model's table.
inline constexpr int kMaxKeyTableSize = 512;

std::optional<KeyboardModel> findKeyboardModel(std::uint16_t vendorId, std::uint16_t productId);

// Collections of the keyboard that the program uses.
inline constexpr std::uint16_t kConfigUsagePage = 0xFF1C;
inline constexpr std::uint16_t kConfigUsage = 0x92;
inline constexpr std::uint16_t kEventUsagePage = 0x0C;
inline constexpr std::uint16_t kEventUsage = 0x01;

}  // namespace quillmar
