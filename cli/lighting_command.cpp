// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "lighting": the lighting record of the active profile, shown or changed with the writes the
// lighting panel sends.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"
#include "cli/lighting_output.h"
#include "cli/number_text.h"
#include "lighting/effect_list.h"
#include "lighting/lighting_changes.h"
#include "lighting/lighting_readout.h"
#include "lighting/parameter_writes.h"

namespace quillmar {
namespace {

// What the options ask for, checked before anything is sent.

// A number option within min..max; false after reporting a usage error.
bool numberOption(const CommandArgs& args, std::string_view name, long long min, long long max,
                  std::string_view range, std::optional<long long>& value) {
    const std::optional<std::string> text = args.value(name);
    if (!text) {
        return true;
    }
    value = parseNumber(*text, min, max);
    if (!value) {
        usageError(kLightingCommand, std::string(name) + " takes " + std::string(range));
        return false;
    }
    return true;
}

std::optional<std::uint8_t> byteOf(const std::optional<long long>& value) {
    // The cast keeps the value as it is, because numberOption has already held every option passed
    // here to at most 255.
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

// An exit code when the options are not usable.
std::optional<int> parseChanges(const CommandArgs& args, LightingChanges& changes) {
    std::optional<long long> effect;
    std::optional<long long> brightness;
    std::optional<long long> speed;
    std::optional<long long> direction;
    // Short-circuiting stops at the first bad option, so only one usage error is reported, checked
    // in the order effect, brightness, speed, direction; an option that was not given leaves its
    // value empty and passes.
    if (!numberOption(args, "--effect", 1, 255, "an effect code from 1 to 255", effect) ||
        !numberOption(args, "--brightness", 0, kMaxBrightness, "0 to 24", brightness) ||
        !numberOption(args, "--speed", 0, kMaxSpeed, "0 to 24", speed) ||
        !numberOption(args, "--direction", 0, kDirectionFirst, "0 or 255", direction)) {
        return kExitUsage;
    }
    // The range check lets through every number between the two direction values; this check keeps
    // only the two values themselves, so "--direction 7" is refused here.
    if (direction && *direction != kDirectionFirst && *direction != kDirectionSecond) {
        return usageError(kLightingCommand, "--direction takes 0 or 255");
    }
    // effect stays an int in LightingChanges, while brightness, speed and direction become bytes.
    if (effect) {
        changes.effect = static_cast<int>(*effect);
    }
    changes.brightness = byteOf(brightness);
    changes.speed = byteOf(speed);
    changes.direction = byteOf(direction);
    // parseColour also takes a leading '#'; anything other than six hex digits is a usage error.
    if (const std::optional<std::string> text = args.value("--colour")) {
        changes.colour = parseColour(*text);
        if (!changes.colour) {
            return usageError(kLightingCommand, "--colour takes six hex digits RRGGBB");
        }
    }
    if (const std::optional<std::string> text = args.value("--multicolour")) {
        // Only the exact lower-case words are taken; "ON" or "1" is refused.
        if (*text != "on" && *text != "off") {
            return usageError(kLightingCommand, "--multicolour takes on or off");
        }
        changes.multicolour = *text == "on";
    }
    // Empty means the options are usable; changes now holds only the fields that were given.
    return std::nullopt;
}

void printRecord(bool json, int slot, const LightingRecord& record) {
    if (json) {
        // JSON output puts profile first and then the record's members, so both forms name the
        // same slot.
        Json object{{"profile", slot}};
        addLightingMembers(object, record);
        printJson(std::cout, object);
    } else {
        printLightingRecord(std::cout, slot, record);
    }
}

// Sends the changes (lighting/lighting_changes.h); a group the keyboard did not take is reported.
int applyChanges(CommandSet& commands, int slot, const LightingChanges& changes,
                 LightingRecord& record) {
    // sendLightingChanges gives the name of the group the keyboard did not take, or nothing;
    // record is passed by reference and runLighting prints it after this returns.
    if (auto notTaken = sendLightingChanges(commands, slot, changes, record)) {
        return reportFailure("lighting", "the keyboard did not take the " + *notTaken);
    }
    return kExitOk;
}

// An exit code, after reporting why, when the changes can't be made on the active profile `slot`
// with the keyboard's `effects` (or, without changes, when the slot has no record to show).
std::optional<int> refuseChanges(int slot, std::span<const std::uint8_t> effects,
                                 const LightingChanges& changes) {
    // A negative slot means the active profile could not be read at all.
    if (slot < 0) {
        return reportFailure("lighting",
                             "the keyboard did not answer when its device information was read");
    }
    // A slot past the last lighting record has nothing to show or change, so it is refused even
    // when there are no changes.
    if (slot >= kLightingSlotCount) {
        return reportFailure("lighting", "the keyboard reports active profile " +
                                             std::to_string(slot) +
                                             ", which has no lighting record");
    }
    // With no changes only the slot checks apply; the service path uses this to check the slot
    // again after a write by passing empty changes.
    if (!changes.any()) {
        return std::nullopt;
    }
    // The rules for effects and slots belong to refuseLightingChanges, and its text is reported as
    // the reason.
    if (auto refusal = refuseLightingChanges(changes, slot, effects)) {
        return reportFailure("lighting", *refusal);
    }
    return std::nullopt;
}

// SetLighting's dictionary: only the keys given, in the order the direct path sends them.
ServiceChanges serviceChanges(const LightingChanges& changes) {
    ServiceChanges out;
    // The generic lambda serves both the int effect and the byte fields: it widens each given
    // value to a 32-bit integer and skips absent ones.
    const auto number = [&out](const char* key, const auto& value) {
        if (value) {
            out.emplace_back(key, static_cast<std::int32_t>(*value));
        }
    };
    number("effect", changes.effect);
    number("brightness", changes.brightness);
    number("speed", changes.speed);
    number("direction", changes.direction);
    if (changes.colour) {
        const RgbColour& colour = *changes.colour;
        // The three bytes pack into one 0xRRGGBB integer: red 0x12, green 0x34 and blue 0x56 give
        // 0x123456.
        out.emplace_back("colour", static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 |
                                                              colour.blue));
    }
    if (changes.multicolour) {
        out.emplace_back("multicolour", *changes.multicolour);
    }
    return out;
}

// ReadInfo into summary; an exit code, after reporting why, when that failed.
std::optional<int> readActiveRecord(ServiceClient& service, LightingSummary& summary) {
    ServiceInfo info;
    // A readInfo error goes through reportServiceFailure; a failed summaryOf returns kExitFailed
    // without a message here.
    if (auto error = service.readInfo(info)) {
        return reportServiceFailure("lighting", *error);
    }
    std::optional<LightingSummary> read = summaryOf("lighting", info);
    if (!read) {
        return kExitFailed;
    }
    // summary is only overwritten on success, so on failure the caller's summary keeps its earlier
    // content.
    summary = std::move(*read);
    return std::nullopt;
}

int lightingViaService(ServiceClient& service, bool json, const LightingChanges& changes) {
    LightingSummary summary;
    if (auto failed = readActiveRecord(service, summary)) {
        return *failed;
    }
    // The checks run before anything is sent, so a refused change leaves the service untouched.
    if (auto refused = refuseChanges(summary.activeProfile, summary.effects, changes)) {
        return *refused;
    }
    if (changes.any()) {
        if (auto error = service.setLighting(serviceChanges(changes))) {
            return reportServiceFailure("lighting", *error);
        }
        // The record is read again after the write, so what is printed is what the service now
        // holds rather than what was asked for.
        if (auto failed = readActiveRecord(service, summary)) {
            return *failed;
        }
        // The active profile may differ in the second read, so its slot is checked again; empty
        // changes skip the change rules.
        if (auto refused = refuseChanges(summary.activeProfile, summary.effects, {})) {
            return *refused;
        }
    }
    const int slot = summary.activeProfile;
    // refuseChanges has limited slot to 0..kLightingSlotCount-1, which keeps this index inside
    // records.
    printRecord(json, slot, summary.records[static_cast<std::size_t>(slot)]);
    return kExitOk;
}

int runLighting(CliOptions& options) {
    CommandArgs args;
    const ArgSyntax syntax{.valueOptions = {"--effect", "--brightness", "--speed", "--direction",
                                            "--colour", "--multicolour"}};
    // A returned value ends the command, for example after help or a usage error in the arguments
    // themselves.
    if (auto done = parseCommandArgs(options, kLightingCommand, syntax, args)) {
        return *done;
    }
    LightingChanges changes;
    // Changes are parsed before the service or the keyboard is contacted, so a usage error opens
    // neither.
    if (auto usage = parseChanges(args, changes)) {
        return *usage;
    }
    // When serviceRoute gives a client, the whole command goes through the service; otherwise the
    // keyboard is opened here.
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        return lightingViaService(*service, options.json, changes);
    }
    ConnectedKeyboard keyboard(options.session);
    if (auto failed = keyboard.connect("lighting")) {
        return *failed;
    }
    const std::optional<LightingReadout> readout = readLightingRecords(keyboard.commands());
    // A missing readout and a readout whose records were not read are treated as the same failure.
    if (!readout || !readout->recordsRead) {
        return reportFailure("lighting",
                             "the keyboard did not answer when its lighting records "
                             "were read");
    }
    const int slot = readout->activeProfile();
    if (auto refused = refuseChanges(slot, readout->effects, changes)) {
        return *refused;
    }
    // This is a copy of the active slot's record; applyChanges updates it and it is then printed.
    LightingRecord record = readout->record(slot);
    // Without changes nothing is written, and the record as read is printed.
    if (changes.any()) {
        if (const int result = applyChanges(keyboard.commands(), slot, changes, record);
            result != kExitOk) {
            return result;
        }
    }
    printRecord(options.json, slot, record);
    return kExitOk;
}

}  // namespace

const CliCommand kLightingCommand{
    "lighting", "show or change the lighting of the active profile",
    "usage: quillmar-cli [global options] lighting [--effect CODE] [--brightness 0..24]\n"
    "           [--speed 0..24] [--direction 0|255] [--colour RRGGBB] [--multicolour on|off]\n"
    "           [--json]\n"
    "\n"
    "Without options shows the lighting record of the active profile. Each option is written\n"
    "at once, in the order listed here, as its own command group as the desktop program's\n"
    "lighting panel sends it:\n"
    "  --effect CODE         one of the codes 'info' lists; effects 1, 2, 3, 5, 7, 8, 9, 13,\n"
    "                        14 and 15 also write the current multicolour setting\n"
    "  --brightness N        0 to 24 (not sent when unchanged)\n"
    "  --speed N             0 to 24, the keyboard's value (not sent when unchanged)\n"
    "  --direction 0|255     255 the first arrow (left, up, outward), 0 the second\n"
    "  --colour RRGGBB       a single colour; turns multicolour off, as picking a colour does\n"
    "  --multicolour on|off  (not sent when unchanged)\n"
    "A change needs an active profile 0, 1 or 2.\n"
    "\n"
    "  --json   an object with profile, effect, brightness, speed, direction, multicolour,\n"
    "           colour (\"RRGGBB\") and report_rate, as the record stands afterwards\n",
    runLighting};

}  // namespace quillmar
