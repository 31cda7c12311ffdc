// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/control_protocol.h"

#include <charconv>

namespace quillmar::sim {
namespace {

// Sets the error and returns no request, so each failing branch is a single return.
std::optional<ControlRequest> fail(std::string& error, std::string message) {
    error = std::move(message);
    return std::nullopt;
}

// The words after "press"; each branch checks its own count so extra words are refused instead of
// ignored.
std::optional<ControlRequest> parsePress(std::span<const std::string> words, std::string& error) {
    ControlRequest request;
    if (words.empty()) {
        return fail(error, "press needs what is pressed: profile 0|1|2, no-profile or lighting");
    }
    const std::string& what = words[0];
    if (what == "profile") {
        // The profile must be exactly one character from 0 to 2, so "01" or "3" are refused.
        if (words.size() != 2 || words[1].size() != 1 || words[1][0] < '0' || words[1][0] > '2') {
            return fail(error, "press profile needs 0, 1 or 2");
        }
        request.action = ControlAction::PressProfile;
        request.profile = words[1][0] - '0';
        return request;
    }
    if (what == "no-profile") {
        if (words.size() != 1) {
            // words[1] is the first extra word, which exists because the size is not 1.
            return fail(error, "unexpected word '" + words[1] + "' after press no-profile");
        }
        request.action = ControlAction::PressNoProfile;
        return request;
    }
    if (what == "lighting") {
        request.action = ControlAction::PressLighting;
        // With no direction, or with "up", the request keeps its default brightnessStep; only
        // "down" sets -1.
        if (words.size() == 1 || (words.size() == 2 && words[1] == "up")) {
            return request;
        }
        if (words.size() == 2 && words[1] == "down") {
            request.brightnessStep = -1;
            return request;
        }
        return fail(error, "press lighting takes up or down");
    }
    return fail(error, "unknown key '" + what + "': press profile 0|1|2, no-profile or lighting");
}

}  // namespace

std::optional<ControlRequest> parseControlRequest(std::span<const std::string> words,
                                                  std::string& error) {
    if (words.empty()) {
        return fail(error, "no command");
    }
    const std::string& name = words[0];
    const std::span<const std::string> rest = words.subspan(1);
    ControlRequest request;
    const auto alone = [&](ControlAction action) -> std::optional<ControlRequest> {
        if (!rest.empty()) {
            return fail(error, "unexpected word '" + rest[0] + "' after " + name);
        }
        request.action = action;
        return request;
    };
    if (name == "unplug") {
        return alone(ControlAction::Unplug);
    }
    if (name == "plug") {
        return alone(ControlAction::Plug);
    }
    if (name == "status") {
        return alone(ControlAction::Status);
    }
    if (name == "replug") {
        if (rest.size() > 1 || (rest.size() == 1 && rest[0] != "same-path")) {
            return fail(error, "replug takes only same-path");
        }
        request.action = ControlAction::Replug;
        // samePath is true only when the single argument was "same-path", checked just above.
        request.samePath = rest.size() == 1;
        return request;
    }
    if (name == "press") {
        return parsePress(rest, error);
    }
    if (name == "fault") {
        if (rest.size() != 1) {
            return fail(error, "fault needs one plan such as dropReplies=3, or none");
        }
        request.action = ControlAction::Fault;
        // "none" leaves the request's fault plan at its default, which clears the faults when the
        // request runs.
        if (rest[0] == "none") {
            return request;
        }
        std::string planError;
        const std::optional<FaultPlan> plan = parseFaultPlan(rest[0], planError);
        if (!plan) {
            return fail(error, planError);
        }
        request.faults = *plan;
        return request;
    }
    return fail(error, "unknown command '" + name + "'");
}

// Builds the words that parseControlRequest reads back into the same request; an empty formatted
// fault plan becomes "none" so it can still be parsed.
std::vector<std::string> controlRequestWords(const ControlRequest& request) {
    switch (request.action) {
        case ControlAction::Unplug:
            return {"unplug"};
        case ControlAction::Plug:
            return {"plug"};
        case ControlAction::Replug:
            return request.samePath ? std::vector<std::string>{"replug", "same-path"}
                                    : std::vector<std::string>{"replug"};
        case ControlAction::PressProfile:
            return {"press", "profile", std::to_string(request.profile)};
        case ControlAction::PressNoProfile:
            return {"press", "no-profile"};
        case ControlAction::PressLighting:
            return {"press", "lighting", request.brightnessStep < 0 ? "down" : "up"};
        case ControlAction::Fault: {
            const std::string plan = formatFaultPlan(request.faults);
            return {"fault", plan.empty() ? "none" : plan};
        }
        case ControlAction::Status:
            return {"status"};
    }
    return {};
}

// Splits on runs of spaces and tabs only, ignoring leading and trailing ones: "  press\tprofile 1
// " gives "press", "profile" and "1".
std::vector<std::string> splitControlLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = line.find_first_of(" \t", start);
        words.emplace_back(line.substr(start, end - start));
        // When no separator follows the last word, `at` jumps to the end so the loop stops.
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

std::string formatControlReply(const ControlReply& reply) {
    // The space after the prefix is always written, so an empty text still gives "ok " or "error
    // ", which parseControlReply reads back.
    return (reply.ok ? "ok " : "error ") + reply.text;
}

std::optional<ControlReply> parseControlReply(std::string_view line) {
    // The prefix must include its space, so a bare "ok" is not understood.
    if (line.starts_with("ok ")) {
        return ControlReply{true, std::string(line.substr(3))};
    }
    if (line.starts_with("error ")) {
        return ControlReply{false, std::string(line.substr(6))};
    }
    return std::nullopt;
}

// Each field is written as name=value, separated by spaces, in the order parseControlStatus reads;
// empty faults are written as "none".
std::string formatControlStatus(const ControlStatus& status) {
    return "connected=" + std::string(status.connected ? "yes" : "no") +
           " profile=" + std::to_string(status.activeProfile) + " model=" + status.model +
           " path=" + status.path + " faults=" + (status.faults.empty() ? "none" : status.faults);
}

// A field without '=' fails the whole parse; unknown names, and a connected value other than yes
// or no, are passed over and not counted.
std::optional<ControlStatus> parseControlStatus(std::string_view fields) {
    ControlStatus status;
    int seen = 0;
    for (const std::string& field : splitControlLine(fields)) {
        const std::size_t equals = field.find('=');
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        const std::string_view name = std::string_view(field).substr(0, equals);
        const std::string value = field.substr(equals + 1);
        if (name == "connected" && (value == "yes" || value == "no")) {
            status.connected = value == "yes";
        } else if (name == "profile") {
            const auto [end, problem] =
                std::from_chars(value.data(), value.data() + value.size(), status.activeProfile);
            if (problem != std::errc() || end != value.data() + value.size()) {
                return std::nullopt;
            }
        } else if (name == "model") {
            status.model = value;
        } else if (name == "path") {
            status.path = value;
        } else if (name == "faults") {
            status.faults = value;
        } else {
            continue;  // a field from a newer program
        }
        ++seen;
    }
    // Exactly five counted fields are required, so a status missing any field is refused.
    return seen == 5 ? std::optional<ControlStatus>(status) : std::nullopt;
}

}  // namespace quillmar::sim
