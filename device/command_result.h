// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Results of a report exchange and of every keyboard command. Callers test for kSuccess.
#pragma once

namespace quillmar {

enum CommandResult : int {
    kSuccess = 1,
    kNoReply = 0,         // not sent (keyboard absent) or no reply in any attempt
    kWriteFailed = -1,    // writing the command report failed or timed out
    kStatusError = -102,  // the keyboard answered status 0xFF
    kStatusBusy = -103,   // the keyboard answered status 0xFE
    kBadProfile = -201,   // profile index outside 0..2, nothing sent
};

}  // namespace quillmar
