// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the simulated keyboard's control channel. A client sends one request line and gets
// one reply line back:
//
//   unplug                       pull the keyboard out
//   plug                         plug it in again where it was
//   replug [same-path]           pull it out and plug it in at once, at a new path unless asked
//   press profile 0|1|2          the keyboard's own profile switch, with its event report
//   press no-profile             the keyboard leaves every editable profile (event 0x0402)
//   press lighting [up|down]     a brightness shortcut, with the lighting-changed event
//   fault PLAN|none              a fault plan in parseFaultPlan's words, or none
//   status                       connected or not, active profile, model, path, pending faults
//
// A reply is "ok " and a sentence, or "error " and a sentence; the reply to status is "ok " and
// NAME=VALUE fields separated by spaces.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fault_plan.h"

namespace quillmar::sim {

enum class ControlAction {
    Unplug,
    Plug,
    Replug,
    PressProfile,
    PressNoProfile,
    PressLighting,
    Fault,
    Status,
};

struct ControlRequest {
    ControlAction action = ControlAction::Status;
    int profile = 0;         // PressProfile: 0..2
    bool samePath = false;   // Replug
    int brightnessStep = 1;  // PressLighting: +1 or -1
    FaultPlan faults;        // Fault; the empty plan for "none"
};

// The request a line's words make; nothing, with `error` saying why, for words it does not know.
std::optional<ControlRequest> parseControlRequest(std::span<const std::string> words,
                                                  std::string& error);
// The words of a request, as parseControlRequest reads them back.
std::vector<std::string> controlRequestWords(const ControlRequest& request);

// Splits a request line at spaces and tabs.
std::vector<std::string> splitControlLine(std::string_view line);

// Longest request line a server reads; longer ones are refused.
inline constexpr std::size_t kMaxControlLine = 512;

struct ControlReply {
    bool ok = false;
    std::string text;  // the sentence, or the status fields
};

std::string formatControlReply(const ControlReply& reply);
// Nothing for a line that is not "ok ..." or "error ...".
std::optional<ControlReply> parseControlReply(std::string_view line);

// What status reports.
struct ControlStatus {
    bool connected = false;
    int activeProfile = 0;  // device information byte 10: 0..2, 3 for no profile
    std::string model;      // "320f:505b"
    std::string path;       // the configuration collection's path now
    std::string faults;     // the fault plan still to come, in parseFaultPlan's words, or "none"
};

std::string formatControlStatus(const ControlStatus& status);
std::optional<ControlStatus> parseControlStatus(std::string_view fields);

}  // namespace quillmar::sim
