// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/demo_command.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <vector>

namespace quillmar {

const char* const kDemoHelp =
    "usage: quillmar-cli [global options] demo [--trace]\n"
    "\n"
    "Reads the keyboard's device information and its three key tables and prints a summary.\n"
    "  --trace   print every report sent (\"> \") and received (\"< \") in hex\n";

namespace {

// Prints the low 16 bits as four lowercase hex digits: 0x505b gives "505b" and 0x12345 gives
// "2345". The 8-byte buffer holds the four digits and the terminating zero.
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

}  // namespace

int runDemo(CliOptions& options) {
    // --trace must set traceStream before the session below is built, or no report would be
    // traced. --help returns at once, even after --trace, and the first unknown argument ends the
    // run with kExitUsage.
    for (const std::string& arg : options.arguments) {
        if (arg == "--trace") {
            options.session.traceStream = &std::cout;
        } else if (arg == "--help") {
            std::cout << kDemoHelp;
            return kExitOk;
        } else {
            std::cerr << "quillmar-cli demo: unknown argument '" << arg << "'\n" << kDemoHelp;
            return kExitUsage;
        }
    }
    KeyboardSession session(options.session);
    if (!session.setupError().empty()) {
        std::cerr << "quillmar-cli: " << session.setupError() << '\n';
        return kExitFailed;
    }
    std::string error;
    if (!session.connect(error)) {
        std::cerr << "quillmar-cli: " << error << '\n';
        // A lock that could not be taken is kExitFailed; a keyboard that is absent is
        // kExitNoKeyboard.
        return session.lockFailed() ? kExitFailed : kExitNoKeyboard;
    }
    if (const std::string warning = session.warning(); !warning.empty()) {
        std::cerr << "quillmar-cli: warning: " << warning << '\n';
    }
    const KeyboardModel& model = session.model();
    std::cout << "Keyboard " << hex4(model.vendorId) << ':' << hex4(model.productId) << " ("
              << model.keyPositions << " key positions, " << model.keyTableSize
              << "-byte key tables) at " << session.path() << '\n';

    CommandSet& commands = session.commands();
    // The device information is a fixed 44-byte block. Byte 10 is read as the profile, byte 11 as
    // the macro memory, and bytes 12 to 43 as the effect list.
    std::array<std::uint8_t, 44> info{};
    if (const int result = commands.ReadDeviceInfo(info); result != kSuccess) {
        std::cerr << "quillmar-cli: reading the device information failed (result " << result
                  << ")\n";
        return kExitFailed;
    }
    // int{} makes a byte print as a number rather than a character. Macro memory counts units of
    // 128, so a byte of 4 prints 512 bytes.
    std::cout << "Active profile: " << int{info[10]} << '\n'
              << "Macro memory: " << info[11] * 128 << " bytes\n"
              << "Lighting effects:";
    // Only nonzero bytes are listed, so empty slots leave no trace in the line.
    for (std::size_t slot = 12; slot < 44; ++slot) {
        if (info[slot] != 0) {
            std::cout << ' ' << int{info[slot]};
        }
    }
    std::cout << '\n';

    const auto size = static_cast<std::size_t>(model.keyTableSize);
    // The buffers are sized for the largest model, but only the first keyTableSize bytes are
    // compared below.
    std::vector<std::uint8_t> defaults(kMaxKeyTableSize);
    if (const int result = commands.ReadDefaultKeyTable(defaults); result != kSuccess) {
        std::cerr << "quillmar-cli: reading the default key table failed (result " << result
                  << ")\n";
        return kExitFailed;
    }
    // The three profiles are read in turn, and any failed read ends the command with kExitFailed.
    for (int profile = 0; profile < 3; ++profile) {
        std::vector<std::uint8_t> table(kMaxKeyTableSize);
        if (const int result = commands.ReadKeyTable(table, profile); result != kSuccess) {
            std::cerr << "quillmar-cli: reading the key table of profile " << profile
                      << " failed (result " << result << ")\n";
            return kExitFailed;
        }
        int keys = 0;
        int changed = 0;
        // Entries are 3 bytes, and the loop runs only while a whole entry fits: for a size of 10,
        // p takes 0, 3 and 6, and byte 9 is ignored. keys counts positions whose first default
        // byte is nonzero. changed counts positions where any of the three bytes differs from the
        // default.
        for (std::size_t p = 0; p + 2 < size; p += 3) {
            keys += defaults[p] != 0 ? 1 : 0;
            const bool same = table[p] == defaults[p] && table[p + 1] == defaults[p + 1] &&
                              table[p + 2] == defaults[p + 2];
            changed += same ? 0 : 1;
        }
        std::cout << "Profile " << profile << " key table: " << changed << " of "
                  << model.keyPositions << " positions differ from the default table (" << keys
                  << " positions hold an entry)\n";
    }
    return kExitOk;
}

}  // namespace quillmar
