// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which way a keyboard command goes: through the running desktop program's D-Bus service, so
// that the program, which holds the keyboard, does the work in order with its window; or straight
// to the keyboard, as when the program is not running.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "cli/cli_options.h"
#include "cli/lighting_output.h"
#include "cli/service_client.h"

namespace quillmar {

enum class CommandRoute { Direct, Service };

// Direct when the command line asks for the keyboard itself (--direct, --simulate, --trace),
// else the service when its bus name has an owner. nameOwned is asked only when it decides.
CommandRoute chooseRoute(const CliOptions& options, const std::function<bool()>& nameOwned);

// The client for a command that goes through the service; nothing when it goes direct (also
// when there is no session bus). Called after the command's usage is checked.
std::optional<ServiceClient> serviceRoute(const CliOptions& options);

// What a command says, with kExitNoKeyboard, when the program reports no keyboard connected.
inline constexpr std::string_view kNoKeyboardInProgram =
    "the running desktop program has no supported keyboard connected (Tarnel TK7400QX, USB "
    "0c45:7903 or 320f:505b)";

// NoKeyboard is kExitNoKeyboard; every other error, the bus's own included, kExitFailed.
int exitCodeOf(const ServiceError& error);

// "quillmar-cli <command>: <message>" on standard error; returns exitCodeOf(error).
int reportServiceFailure(std::string_view command, const ServiceError& error);

// ReadInfo's answer as the direct path's readout gives it; nothing (after reporting it for
// `command`) when the answer does not hold the four lighting records.
std::optional<LightingSummary> summaryOf(std::string_view command, const ServiceInfo& info);

}  // namespace quillmar
