// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/command_route.h"

#include <algorithm>

#include "cli/cli_command.h"

namespace quillmar {
namespace {

// Clamps before narrowing so out-of-range values saturate instead of wrapping: -5 gives 0, and 300
// gives 255 rather than 44.
std::uint8_t byteOf(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(value, 0, 255));
}

LightingRecord recordOf(const ServiceSlot& slot) {
    LightingRecord record;
    record.effectCode = byteOf(slot.effect);
    record.brightness = byteOf(slot.brightness);
    record.speed = byteOf(slot.speed);
    record.direction = byteOf(slot.direction);
    record.multicolour = slot.multicolour;
    // The colour is packed as 0xRRGGBB, and each cast keeps the low eight bits of its shift. For
    // example, 0x12AB34 gives {0x12, 0xAB, 0x34}.
    record.colour = {static_cast<std::uint8_t>(slot.colour >> 16),
                     static_cast<std::uint8_t>(slot.colour >> 8),
                     static_cast<std::uint8_t>(slot.colour)};
    // First clamped to 0..255, then capped at kMaxReportRate.
    record.reportRate = std::min(byteOf(slot.reportRate), kMaxReportRate);
    return record;
}

}  // namespace

// When any option forces the direct path, nameOwned is never called, so no bus lookup happens.
CommandRoute chooseRoute(const CliOptions& options, const std::function<bool()>& nameOwned) {
    const SessionOptions& session = options.session;
    // A trace shows the reports this process sends, so it needs the keyboard itself.
    const bool direct =
        options.direct || session.simulate || session.traceFile || session.traceStream != nullptr;
    if (direct) {
        return CommandRoute::Direct;
    }
    return nameOwned() ? CommandRoute::Service : CommandRoute::Direct;
}

std::optional<ServiceClient> serviceRoute(const CliOptions& options) {
    std::optional<ServiceClient> client;
    // The lambda opens the bus and keeps the client, so client is set only when chooseRoute
    // reaches it. If the bus is missing or the service is not running, the route is Direct and
    // nothing is returned.
    const auto owned = [&client] {
        client = ServiceClient::openSessionBus();
        return client && client->serviceRunning();
    };
    if (chooseRoute(options, owned) == CommandRoute::Direct) {
        return std::nullopt;
    }
    return client;
}

int exitCodeOf(const ServiceError& error) {
    return error.name == kServiceErrorNoKeyboard ? kExitNoKeyboard : kExitFailed;
}

// An error with an empty message is reported by its name instead.
int reportServiceFailure(std::string_view command, const ServiceError& error) {
    return reportFailure(command, error.message.empty() ? error.name : error.message,
                         exitCodeOf(error));
}

std::optional<LightingSummary> summaryOf(std::string_view command, const ServiceInfo& info) {
    // The transform below writes into summary.records without growing it, so the slot count must
    // match before it runs.
    if (info.slots.size() != kLightingSlotCount) {
        reportFailure(command, "the desktop program answered ReadInfo with " +
                                   std::to_string(info.slots.size()) +
                                   " lighting records instead of 4");
        return std::nullopt;
    }
    LightingSummary summary;
    summary.activeProfile = info.activeProfile;
    summary.macroSpace = info.macroSpace;
    summary.effects = info.effects;
    std::transform(info.slots.begin(), info.slots.end(), summary.records.begin(), recordOf);
    return summary;
}

}  // namespace quillmar
