// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/control_commands.h"

#include <cstdio>

namespace quillmar::sim {
namespace {

// Wraps text as a successful reply.
ControlReply ok(std::string text) {
    return {true, std::move(text)};
}

std::string modelName(const KeyboardModel& model) {
    char text[16];
    // Four lower-case hex digits each: vendor 0x1234 and product 0x00ab give "1234:00ab", which
    // fits the 16-byte buffer with room to spare.
    std::snprintf(text, sizeof text, "%04x:%04x", model.vendorId, model.productId);
    return text;
}

int activeProfileOf(const FirmwareMemory& memory) {
    // The active profile is read straight from the device info bytes at kActiveProfileAt.
    return memory.deviceInfo[kActiveProfileAt];
}

}  // namespace

// Each field comes from its own call to the keyboard; the faults field is "none" when the plan has
// nothing pending.
ControlStatus controlStatusOf(const SimulatedKeyboard& keyboard) {
    ControlStatus status;
    status.connected = keyboard.pluggedIn();
    status.activeProfile = activeProfileOf(keyboard.memory());
    status.model = modelName(keyboard.model());
    status.path = keyboard.configPath();
    const FaultPlan plan = keyboard.faultPlan();
    status.faults = faultsPending(plan) ? formatFaultPlan(plan) : "none";
    return status;
}

ControlReply runControlRequest(SimulatedKeyboard& keyboard, const ControlRequest& request) {
    // Whether the keyboard is plugged in is read once and used both for the press check and for
    // the plug and unplug cases.
    const bool present = keyboard.pluggedIn();
    const bool isPress = request.action == ControlAction::PressProfile ||
                         request.action == ControlAction::PressNoProfile ||
                         request.action == ControlAction::PressLighting;
    // All three presses are refused while unplugged, before the switch runs.
    if (isPress && !present) {
        return {false,
                "the simulated keyboard is unplugged, so its keys cannot be pressed: plug "
                "it in first"};
    }
    switch (request.action) {
        case ControlAction::Unplug:
            if (!present) {
                return ok("the simulated keyboard was already unplugged");
            }
            keyboard.unplug();
            return ok("unplugged the simulated keyboard");
        case ControlAction::Plug:
            if (present) {
                return ok("the simulated keyboard is already plugged in at " +
                          keyboard.configPath());
            }
            // false here keeps the keyboard at its previous path; Replug passes true when a new
            // path is wanted.
            keyboard.plug(false);
            return ok("plugged the simulated keyboard in at " + keyboard.configPath());
        case ControlAction::Replug:
            // Replug unplugs first, so it works whether the keyboard was plugged in or not.
            keyboard.unplug();
            keyboard.plug(!request.samePath);
            return ok(std::string("re-plugged the simulated keyboard at ") +
                      (request.samePath ? "the same path, " : "a new path, ") +
                      keyboard.configPath());
        case ControlAction::PressProfile:
            keyboard.pressProfileShortcut(request.profile);
            return ok("pressed the keyboard's profile switch: profile " +
                      std::to_string(request.profile) + " is active");
        case ControlAction::PressNoProfile:
            // Profile 3 is passed to select no profile that can be edited.
            keyboard.pressProfileShortcut(3);
            return ok(
                "pressed the keyboard's profile switch: no profile that can be edited is "
                "active");
        case ControlAction::PressLighting: {
            keyboard.pressBrightnessShortcut(request.brightnessStep);
            // The memory is read after the press, so the reply shows the brightness the press left
            // behind.
            const FirmwareMemory memory = keyboard.memory();
            // Lighting records are 32 bytes apart with brightness at offset 1: profile 2 reads
            // parameters[65], and any active profile above 3 is held at record 3, parameters[97].
            const int profile = std::min(activeProfileOf(memory), 3);
            return ok(
                std::string("pressed brightness ") + (request.brightnessStep < 0 ? "down" : "up") +
                ": brightness " +
                std::to_string(memory.parameters[static_cast<std::size_t>(32 * profile + 1)]) +
                " in lighting record " + std::to_string(profile));
        }
        case ControlAction::Fault:
            keyboard.setFaultPlan(request.faults);
            if (!faultsPending(request.faults)) {
                return ok("the simulated keyboard shows no faults from now on");
            }
            return ok("fault plan set: " + formatFaultPlan(request.faults));
        case ControlAction::Status:
            return ok(formatControlStatus(controlStatusOf(keyboard)));
    }
    // Reached only for a value outside the listed actions.
    return {false, "unknown request"};
}

}  // namespace quillmar::sim
