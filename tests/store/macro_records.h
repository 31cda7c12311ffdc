// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Macros and macro keys for the tests of where macros land: a short macro (A pressed 20 ms,
// released) of that identifier and name, and the key record that plays a macro.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "keys/key_function_record.h"
#include "macros/macro_block.h"

namespace quillmar::testing {

inline MacroBlock macro(std::uint16_t id, std::u16string name) {
    constexpr KeyCode kKeyA = 0x1E;
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.actions = {{20, kKeyA, 0}, {0, kKeyA, 1}};
    return block;
}

inline KeyFunctionRecord plays(std::int32_t identifier) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::Macro;
    record.value = identifier;
    return record;
}

}  // namespace quillmar::testing
