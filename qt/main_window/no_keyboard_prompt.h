// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program tells the user when no keyboard is connected. When a supported keyboard is
// plugged in but the system does not let us open it (no udev rule), "no keyboard" would be wrong:
// the user is told which rule to install and how, in the window and on standard error.
#pragma once

#include <string>

#include "device/hid_backend.h"

namespace quillmar {

// The hint when a supported keyboard is present but can't be opened, else "". A hint is also
// written to standard error. No backend: "".
std::string reportKeyboardAccessProblem(HidBackend* backend);

// The text of Open's message box without a keyboard: "MAIN_NO_ACCESS_PROMPT" with the command
// that installs the udev rule when a keyboard is there but may not be opened, else
// "MAIN_NO_DEVICE_PROMPT".
std::string noKeyboardPrompt(HidBackend* backend);

}  // namespace quillmar
