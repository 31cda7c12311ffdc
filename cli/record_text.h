// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How key function records and macros of a profile file are named on the command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "keys/key_function_record.h"
#include "macros/macro_list.h"

namespace quillmar {

// "single key", "macro", ... for the nine types; "type <n>" for any other value.
std::string typeName(KeyFunctionType type);

// True when the record holds nothing but zeros, apart from the G-key identifier of its slot.
bool recordIsBlank(std::size_t keyIndex, const KeyFunctionRecord& record);

// The text the key button shows for the record (the key's label and its assignment).
std::string describeRecord(std::size_t keyIndex, const KeyFunctionRecord& record,
                           const MacroList& macros);

// UTF-8 of a UTF-16 text; malformed units become U+FFFD.
std::string utf8OfUtf16(std::u16string_view text);

}  // namespace quillmar
