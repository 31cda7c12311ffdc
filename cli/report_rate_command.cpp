// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "report-rate [0..3]": the USB report rate of the active profile, shown or set.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"
#include "cli/number_text.h"
#include "lighting/lighting_readout.h"
#include "lighting/parameter_writes.h"

namespace quillmar {
namespace {

void printRate(bool json, int slot, int rate, bool changed) {
    if (json) {
        printJson(std::cout, {{"profile", slot}, {"report_rate", rate}});
        return;
    }
    // The slot kNoProfileSlot is called "slot" and any other is called "profile".
    std::cout << "Report rate of " << (slot == kNoProfileSlot ? "slot " : "profile ") << slot
              << (changed ? " set to " : ": ") << rate << '\n';
}

constexpr std::string_view kNoRecords =
    "the keyboard did not answer when its lighting records were read";
constexpr std::string_view kNoDeviceInfo =
    "the keyboard did not answer when its device information was read";

// The message is built on each call because it includes the slot number.
std::string noSlotMessage(int slot) {
    return "the keyboard reports active profile " + std::to_string(slot) +
           ", which has no parameter slot";
}

int reportRateViaService(ServiceClient& service, bool json, std::optional<long long> rate) {
    if (!rate) {
        // Showing goes through ReadInfo and the summary, which holds the rate in every slot's
        // record.
        ServiceInfo info;
        if (auto error = service.readInfo(info)) {
            return reportServiceFailure("report-rate", *error);
        }
        const std::optional<LightingSummary> summary = summaryOf("report-rate", info);
        if (!summary) {
            return kExitFailed;
        }
        const int slot = summary->activeProfile;
        // A negative slot means the active profile is unknown, and a slot at or past
        // kLightingSlotCount has no record, so neither can be shown.
        if (slot < 0) {
            return reportFailure("report-rate", kNoDeviceInfo);
        }
        if (slot >= kLightingSlotCount) {
            return reportFailure("report-rate", noSlotMessage(slot));
        }
        printRate(json, slot, summary->records[static_cast<std::size_t>(slot)].reportRate, false);
        return kExitOk;
    }
    // Setting sends only the rate; the service decides which profile gets it.
    if (auto error = service.call("SetReportRate", static_cast<std::int32_t>(*rate))) {
        return reportServiceFailure("report-rate", *error);
    }
    // The program wrote the rate of its active profile.
    std::int32_t slot = -1;
    // ActiveProfile is read afterwards only to name the slot in the output; the rate printed is
    // the one asked for, not read back.
    if (auto error = service.intProperty("ActiveProfile", slot)) {
        return reportServiceFailure("report-rate", *error);
    }
    if (slot < 0) {
        return reportFailure("report-rate", kNoDeviceInfo);
    }
    if (slot >= kLightingSlotCount) {
        return reportFailure("report-rate", noSlotMessage(slot));
    }
    printRate(json, slot, static_cast<int>(*rate), true);
    return kExitOk;
}

int runReportRate(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kReportRateCommand, {.maxPositional = 1}, args)) {
        return *done;
    }
    std::optional<long long> rate;
    if (!args.positional.empty()) {
        // With kMaxReportRate as the limit, parseNumber takes 0 through that value and nothing
        // else.
        rate = parseNumber(args.positional[0], 0, kMaxReportRate);
        if (!rate) {
            return usageError(kReportRateCommand, "the report rate is 0, 1, 2 or 3");
        }
    }
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        return reportRateViaService(*service, options.json, rate);
    }
    ConnectedKeyboard keyboard(options.session);
    if (auto failed = keyboard.connect("report-rate")) {
        return *failed;
    }
    if (!rate) {
        // To show the rate, the direct path reads all lighting records and takes the active slot's
        // record.
        const std::optional<LightingReadout> readout = readLightingRecords(keyboard.commands());
        if (!readout || !readout->recordsRead) {
            return reportFailure("report-rate", kNoRecords);
        }
        const int slot = readout->activeProfile();
        // Slots past the records are refused before record(slot) is used.
        if (slot >= kLightingSlotCount) {
            return reportFailure("report-rate", noSlotMessage(slot));
        }
        printRate(options.json, slot, readout->record(slot).reportRate, false);
        return kExitOk;
    }
    // The window writes the rate of the profile it shows: the keyboard's active profile, or
    // slot 3 while none is selected.
    const int slot = keyboard.access().currentProfile();
    if (slot < 0) {
        return reportFailure("report-rate", kNoDeviceInfo);
    }
    if (slot >= kLightingSlotCount) {
        return reportFailure("report-rate", noSlotMessage(slot));
    }
    // The byte cast keeps the value exactly because kMaxReportRate bounds the rate; the writes go
    // to that slot as one field group, and any result other than kSuccess is reported as refused.
    const std::vector<FieldWrite> writes = reportRateWrites(static_cast<std::uint8_t>(*rate));
    if (writeFieldGroup(keyboard.commands(), slot, writes) != kSuccess) {
        return reportFailure("report-rate", "the keyboard did not take the report rate");
    }
    printRate(options.json, slot, static_cast<int>(*rate), true);
    return kExitOk;
}

}  // namespace

const CliCommand kReportRateCommand{
    "report-rate", "show or set the USB report rate of the active profile",
    "usage: quillmar-cli [global options] report-rate [0|1|2|3] [--json]\n"
    "\n"
    "Without an argument shows the report rate of the active profile. With one, writes it\n"
    "at once (byte 15 of the profile's parameter record). Which USB polling rate each of\n"
    "the values 0 to 3 stands for is up to the keyboard.\n"
    "\n"
    "  --json   an object with profile and report_rate\n",
    runReportRate};

}  // namespace quillmar
