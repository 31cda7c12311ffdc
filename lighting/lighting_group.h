// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One write group of the lighting panel: BeginConfig, the writes, EndConfig. A panel action
// computes its groups without touching the keyboard (so they can be checked byte for byte and
// queued on the window's keyboard worker); sendLightingGroup then sends one on the worker.
//
// A group writes either fields of a lighting record (WriteParameters at 32 x slot + field) or
// key colours (WriteKeyColors into the key colour block of a profile, 512 x profile + 3 x key
// position). The command set addresses key colours by the panel profile it was built with, so a
// key-colour group is sent through that same atomic: it is set to the group's profile first, on
// the worker, and a profile switch queued after the group can't redirect its colours.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "device/command_set.h"
#include "device/keyboard_access.h"
#include "lighting/parameter_writes.h"

namespace quillmar {

// One WriteKeyColors: the colours of consecutive key positions, 3 bytes each.
struct KeyColourWrite {
    int firstKeyPosition = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const KeyColourWrite&) const = default;
};

struct LightingGroup {
    enum class Kind { Parameters, KeyColours };

    Kind kind = Kind::Parameters;
    int profile = 0;                         // parameter slot or key colour block, 0..3
    std::vector<FieldWrite> fields;          // Kind::Parameters
    std::vector<KeyColourWrite> keyColours;  // Kind::KeyColours

    bool operator==(const LightingGroup&) const = default;
};

// A group of field writes for a parameter slot.
LightingGroup parameterGroup(int slot, std::vector<FieldWrite> writes);

// Sends the group as BeginConfig, its writes in order, EndConfig; key colours land in the
// group's profile. Returns the result of the last write (kBadProfile and nothing sent for a
// profile outside 0..3 or a group without writes). A failed write does not stop the group, as
// with every configuration group.
int sendLightingGroup(CommandSet& commands, const LightingGroup& group);

// Sends the groups one after the other; the result of the last group (kSuccess for none).
int sendLightingGroups(CommandSet& commands, std::span<const LightingGroup> groups);
int sendLightingGroups(KeyboardAccess& keyboard, std::span<const LightingGroup> groups);

}  // namespace quillmar
