// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the vendor and product identifiers out of an interface path.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmar {

// The hexadecimal number after the first "vid_" (or "pid_"), letter case ignored, ending at the
// first character that is not a hex digit; its low 16 bits. 0 when the path has no such part.
std::uint16_t vendorIdOfPath(std::string_view path);
std::uint16_t productIdOfPath(std::string_view path);

}  // namespace quillmar
