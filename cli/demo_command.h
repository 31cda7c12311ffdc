// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "demo": reads the keyboard's device information and its three key tables and prints a summary.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace quillmar {

int runDemo(CliOptions& options);

extern const char* const kDemoHelp;

}  // namespace quillmar
