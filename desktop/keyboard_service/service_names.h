// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The names under which the running program is found on the session bus; the application id of
// the desktop entry and the AppStream file is the bus name.
#pragma once

#include <string_view>

namespace quillmar {

inline constexpr std::string_view kServiceBusName = "example.quillmar.Quillmar";
inline constexpr std::string_view kServiceObjectPath = "/example/quillmar/Quillmar";
inline constexpr std::string_view kServiceInterface = "example.quillmar.Quillmar.Keyboard1";

}  // namespace quillmar
