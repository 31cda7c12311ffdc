// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/preview_random.h"

#include <chrono>

namespace quillmar {

// Seeded once from the steady clock's tick count; later calls only advance the generator.
ClockSeededRandom::ClockSeededRandom()
    : generator_(static_cast<std::minstd_rand::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

std::uint32_t ClockSeededRandom::next() {
    // minstd_rand yields values from 1 to 2147483646, which fit uint32_t unchanged.
    return static_cast<std::uint32_t>(generator_());
}

std::unique_ptr<PreviewRandom> makeClockSeededRandom() {
    return std::make_unique<ClockSeededRandom>();
}

}  // namespace quillmar
