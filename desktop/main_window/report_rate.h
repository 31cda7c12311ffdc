// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the keyboard holds as the report rate of a parameter slot, read back after a write that
// may have changed it, so the report-rate buttons show the keyboard's value and not a guess.
#pragma once

#include <optional>

#include "device/command_set.h"

namespace quillmar {

// The report rate (0..3; a larger stored value counts as 3) of slot 0..3, in one command group;
// nothing when the slot is outside 0..3 or the keyboard did not answer.
std::optional<int> readReportRate(CommandSet& commands, int slot);

}  // namespace quillmar
