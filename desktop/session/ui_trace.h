// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A line on standard error for each step of the window's life ("ready", "window shown", ...)
// when QUILLMAR_UI_TRACE is set, so process tests and start-up measurements can follow the
// program from outside. Silent otherwise: the program writes no log.
#pragma once

#include <string>

namespace quillmar {

void uiTrace(const std::string& event);

}  // namespace quillmar
