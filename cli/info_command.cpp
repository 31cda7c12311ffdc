// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "info": the active profile, the macro memory, the effect list and the lighting record and
// report rate of each parameter slot.
#include <algorithm>
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"
#include "cli/lighting_output.h"
#include "cli/number_text.h"
#include "lighting/lighting_readout.h"

namespace quillmar {
namespace {

// The human-readable form, with the model as text and the HID path of the configuration
// collection.
void printText(std::string_view model, const std::string& path, const LightingSummary& summary) {
    std::cout << "Keyboard " << model << " at " << path << '\n';
    std::cout << "Active profile: " << summary.activeProfile;
    // Only profiles 0 to 2 can be edited. A higher value means the keyboard uses its slot for when
    // no profile is selected.
    if (summary.activeProfile > 2) {
        std::cout << " (no profile that can be edited is selected)";
    }
    std::cout << "\nMacro memory: " << summary.macroSpace << " bytes\nEffects:";
    for (const std::uint8_t code : summary.effects) {
        const std::string number = std::to_string(code);
        std::cout << "\n  " << number;
        // A code with no known name is shown as its number alone.
        if (const std::string name = effectName(code); !name.empty()) {
            // Names line up in one column. Codes have at most three digits, so the pad is 4 minus
            // the digit count: code 5 gets 3 spaces, 12 gets 2, 200 gets 1.
            std::cout << std::string(4 - std::min<std::size_t>(number.size(), 3), ' ') << name;
        }
    }
    std::cout << '\n';
    // One record is printed per lighting slot, the unselected slot included.
    for (int slot = 0; slot < kLightingSlotCount; ++slot) {
        printLightingRecord(std::cout, slot, summary.records[static_cast<std::size_t>(slot)]);
    }
}

// Records go into profiles in slot order, each as an object filled by addLightingMembers. Effects
// are raw codes without names.
void printJsonSummary(const LightingSummary& summary) {
    Json profiles = Json::array();
    for (const LightingRecord& record : summary.records) {
        Json profile = Json::object();
        addLightingMembers(profile, record);
        profiles.push_back(std::move(profile));
    }
    Json effects = Json::array();
    for (const std::uint8_t code : summary.effects) {
        effects.push_back(code);
    }
    printJson(std::cout, {{"active_profile", summary.activeProfile},
                          {"macro_space", summary.macroSpace},
                          {"effects", std::move(effects)},
                          {"profiles", std::move(profiles)}});
}

void printSummary(bool json, std::string_view model, const std::string& path,
                  const LightingSummary& summary) {
    if (json) {
        printJsonSummary(summary);
    } else {
        printText(model, path, summary);
    }
}

// Reads the same data from the service instead of the keyboard. Either failed request ends the
// command through reportServiceFailure. When summaryOf gives nothing, the result is kExitFailed.
int infoViaService(ServiceClient& service, bool json) {
    ServiceInfo info;
    std::string model;
    if (auto error = service.readInfo(info)) {
        return reportServiceFailure("info", *error);
    }
    if (auto error = service.stringProperty("Model", model)) {
        return reportServiceFailure("info", *error);
    }
    const std::optional<LightingSummary> summary = summaryOf("info", info);
    if (!summary) {
        return kExitFailed;
    }
    printSummary(json, model, info.path, *summary);
    return kExitOk;
}

int runInfo(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kInfoCommand, {}, args)) {
        return *done;
    }
    // When serviceRoute yields a client, the command runs through it and never opens the keyboard
    // itself.
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        return infoViaService(*service, options.json);
    }
    // connect() takes the keyboard lock when one is needed, opens the configuration collection and
    // reports its own failures.
    ConnectedKeyboard keyboard(options.session);
    if (auto failed = keyboard.connect("info")) {
        return *failed;
    }
    // An empty result means the device information read failed. A result whose recordsRead is
    // false means the lighting records failed. Each case gets its own message.
    const std::optional<LightingReadout> readout = readLightingRecords(keyboard.commands());
    if (!readout) {
        return reportFailure("info",
                             "the keyboard did not answer when its device information "
                             "was read");
    }
    if (!readout->recordsRead) {
        return reportFailure("info",
                             "the keyboard did not answer when its lighting records "
                             "were read");
    }
    const KeyboardModel& model = keyboard.session().model();
    // On a direct connection the model is shown as vendor:product in hex, taken from the session's
    // chosen model.
    printSummary(options.json, hex4(model.vendorId) + ':' + hex4(model.productId),
                 keyboard.session().path(), lightingSummary(*readout));
    return kExitOk;
}

}  // namespace

const CliCommand kInfoCommand{
    "info", "show the active profile, macro memory, effects, lighting and report rates",
    "usage: quillmar-cli [global options] info [--json]\n"
    "\n"
    "Reads the keyboard's device information and its four lighting records (profiles 0, 1, 2\n"
    "and the slot the keyboard uses while no profile is selected) and shows the active\n"
    "profile, the macro memory, the lighting effects it offers (codes and names), and for\n"
    "each slot the effect, brightness, speed, direction, multicolour, colour and report rate.\n"
    "\n"
    "  --json   an object with active_profile, macro_space (bytes), effects (codes in slot\n"
    "           order) and profiles (four objects with effect, brightness, speed, direction,\n"
    "           multicolour, colour as \"RRGGBB\" and report_rate)\n",
    runInfo};

}  // namespace quillmar
