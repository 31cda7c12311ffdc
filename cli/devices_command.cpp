// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "devices": every top-level HID collection of a supported keyboard and the role the program
// gives it.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/keyboard_session.h"
#include "cli/number_text.h"
#include "device/collection_match.h"

namespace quillmar {
namespace {

// role points at one of roleOf's string literals, so it stays valid after the device is closed.
struct CollectionEntry {
    std::string path;
    HidAttributes attributes;
    HidCaps caps;
    std::string_view role;
};

// As the device watch treats the collection once it is open.
std::string_view roleOf(const HidDevice& device) {
    // The configuration role is tested first, so the first match decides the role.
    if (acceptedModel(device, kConfigUsagePage, kConfigUsage)) {
        return "configuration";
    }
    if (acceptedModel(device, kEventUsagePage, kEventUsage)) {
        return "events";
    }
    return "other";
}

void printText(const std::vector<CollectionEntry>& entries) {
    for (const CollectionEntry& entry : entries) {
        std::cout << entry.path << "  " << hex4(entry.attributes.vendorId) << ':'
                  << hex4(entry.attributes.productId) << "  usage page 0x"
                  << hex4(entry.caps.usagePage) << " usage 0x" << hex4(entry.caps.usage) << "  "
                  << entry.role << '\n';
    }
}

// Vendor, product, usage page and usage are written as JSON numbers, not as hex text.
void printEntries(const std::vector<CollectionEntry>& entries) {
    Json json = Json::array();
    for (const CollectionEntry& entry : entries) {
        json.push_back({{"path", entry.path},
                        {"vendor", entry.attributes.vendorId},
                        {"product", entry.attributes.productId},
                        {"usage_page", entry.caps.usagePage},
                        {"usage", entry.caps.usage},
                        {"role", entry.role}});
    }
    printJson(std::cout, json);
}

int runDevices(CliOptions& options) {
    CommandArgs args;
    // A value from parseCommandArgs means the command is already finished, and that value is its
    // exit code.
    if (auto done = parseCommandArgs(options, kDevicesCommand, {}, args)) {
        return *done;
    }
    KeyboardSession session(options.session);
    if (!session.setupError().empty()) {
        return reportFailure("devices", session.setupError());
    }
    // The session's backend is used, so simulated and traced backends are listed too. connect() is
    // never called, so the keyboard lock is not taken.
    HidDevice device(session.backend());
    if (!device.enumerate()) {
        return reportFailure("devices", "the HID interfaces could not be listed", kExitNoKeyboard);
    }
    std::vector<CollectionEntry> entries;
    // nextPath is called once for each of pathCount slots, so the loop stays within the listed
    // count.
    for (std::size_t slot = 0; slot < device.pathCount(); ++slot) {
        // An empty slot is skipped, not taken as the end of the list.
        const std::optional<std::string> path = device.nextPath();
        // A path that modelOfPath does not recognize belongs to another device and is left out.
        if (!path || !modelOfPath(*path)) {
            continue;
        }
        // No access is asked for: enough to learn the attributes and the collection.
        if (!device.open(*path, false, false, false, false)) {
            std::cerr << "quillmar-cli devices: warning: " << *path << " could not be opened\n";
            continue;
        }
        // Attributes, capabilities and role are read while the collection is open. It is then
        // closed before the next path is tried.
        entries.push_back({*path, device.attributes(), device.capabilities(), roleOf(device)});
        device.close();
    }
    // The path list is freed once the loop is done, before any output.
    device.freePathList();
    if (options.json) {
        printEntries(entries);
    } else {
        printText(entries);
    }
    // The empty listing is still printed (an empty JSON array with --json). Exit code
    // kExitNoKeyboard then reports that nothing was found, as the usage text promises.
    if (entries.empty()) {
        return reportFailure("devices",
                             "no supported keyboard found (Tarnel TK7400QX, USB 0c45:7903 or "
                             "320f:505b)",
                             kExitNoKeyboard);
    }
    return kExitOk;
}

}  // namespace

const CliCommand kDevicesCommand{
    "devices", "list the HID collections of supported keyboards and their roles",
    "usage: quillmar-cli [global options] devices [--json]\n"
    "\n"
    "Lists every top-level HID collection of a supported keyboard (USB 0c45:7903 or 320f:505b)\n"
    "with its path, vendor:product, usage page, usage and the role the program gives it:\n"
    "  configuration  the vendor collection that takes commands (usage page 0xff1c, usage 0x92)\n"
    "  events         the consumer-control collection of keyboard events (0x000c, 0x01)\n"
    "  other          a collection the program does not use\n"
    "\n"
    "  --json   an array of objects with path, vendor, product, usage_page, usage (numbers)\n"
    "           and role\n"
    "\n"
    "Exit code 3 when no collection of a supported keyboard is present.\n",
    runDevices};

}  // namespace quillmar
