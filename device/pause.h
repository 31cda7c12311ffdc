// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The waits of the device layer: between presence probes and scans, and before EndConfig. The
// program waits on the steady clock; a test passes its own pause to see which waits were asked
// for without spending them.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace quillmar {

// Waits `duration`, or less when `stop` is requested; false when it was stopped.
using Pause = std::function<bool(std::chrono::milliseconds duration, std::stop_token stop)>;

// The program's pause: a wait on the steady clock that a stop request ends at once.
bool pauseOnSteadyClock(std::chrono::milliseconds duration, std::stop_token stop);

}  // namespace quillmar
