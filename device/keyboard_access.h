// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the configuration store needs of a connected keyboard: its commands and what the device
// watch learned at connect. The device watch provides it in the program; the command-line tool
// provides its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "device/command_set.h"

namespace quillmar {

class KeyboardAccess {
public:
    virtual ~KeyboardAccess() = default;

    virtual CommandSet& commands() = 0;
    // The active profile: the cached value, or device info byte 10 read now; -1 on failure.
    virtual int currentProfile() = 0;
    // The cached active profile without reading (-1 when unknown).
    virtual int activeProfile() const = 0;
    // Bytes of macro memory (device info byte 11 x 128, read at connect).
    virtual int macroSpace() const = 0;
    virtual int keyPositions() const = 0;
    virtual int keyTableSize() const = 0;
    // The keyboard's default key table as last read (bytes beyond the key table size are 0).
    virtual std::array<std::uint8_t, 512> defaultKeyTable() const = 0;
    // True once the default key table was read from the keyboard connected now; false before
    // that and after a removal, while defaultKeyTable() may be the built-in stand-in or a table
    // of an earlier connection. Nothing built from the table may be sent while it is false.
    virtual bool defaultKeyTableRead() const = 0;
    // True once the device information was read from the keyboard connected now, so that
    // macroSpace() is this keyboard's; false before that and after a removal.
    virtual bool deviceInfoRead() const = 0;
    // Reads again what the connect could not read from the keyboard connected now (its default
    // key table, its device information). True when both are known afterwards.
    virtual bool completeConnectReads() = 0;
    // The controller of the keyboard connected last: vendor id << 16 | product id; 0 unknown.
    virtual std::uint32_t modelId() const { return 0; }
    // The device node of its configuration collection (/dev/hidrawN); empty when unknown.
    virtual std::string devicePath() { return {}; }
};

}  // namespace quillmar
