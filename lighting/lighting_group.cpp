// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/lighting_group.h"

#include "lighting/lighting_record.h"

namespace quillmar {
namespace {

// A group is sent only for a profile 0..3 that has at least one write of its own kind; writes
// listed under the other kind are not looked at.
bool sendable(const LightingGroup& group) {
    if (group.profile < 0 || group.profile >= kLightingSlotCount) {
        return false;
    }
    return group.kind == LightingGroup::Kind::Parameters ? !group.fields.empty()
                                                         : !group.keyColours.empty();
}

// All key colour writes go inside one BeginConfig/EndConfig pair, each at its first key position
// in the group's profile, and a failed write does not stop the rest. kNoReply is returned only for
// an empty list, which sendable rules out for calls through sendLightingGroup.
int sendKeyColours(CommandSet& commands, const LightingGroup& group) {
    commands.BeginConfig();
    int result = kNoReply;
    for (const KeyColourWrite& write : group.keyColours) {
        result = commands.WriteKeyColors(write.bytes, static_cast<int>(write.bytes.size()),
                                         write.firstKeyPosition, group.profile);
    }
    commands.EndConfig();
    return result;
}

}  // namespace

LightingGroup parameterGroup(int slot, std::vector<FieldWrite> writes) {
    LightingGroup group;
    group.kind = LightingGroup::Kind::Parameters;
    group.profile = slot;
    group.fields = std::move(writes);
    return group;
}

int sendLightingGroup(CommandSet& commands, const LightingGroup& group) {
    if (!sendable(group)) {
        return kBadProfile;
    }
    if (group.kind == LightingGroup::Kind::Parameters) {
        return writeFieldGroup(commands, group.profile, group.fields);
    }
    return sendKeyColours(commands, group);
}

// Each group is sent whatever the one before it returned; for an empty span the loop never runs
// and kSuccess is returned.
int sendLightingGroups(CommandSet& commands, std::span<const LightingGroup> groups) {
    int result = kSuccess;
    for (const LightingGroup& group : groups) {
        result = sendLightingGroup(commands, group);
    }
    return result;
}

int sendLightingGroups(KeyboardAccess& keyboard, std::span<const LightingGroup> groups) {
    return sendLightingGroups(keyboard.commands(), groups);
}

}  // namespace quillmar
