// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated keyboard as the HID layer sees it: two USB interfaces (an ordinary keyboard
// collection; consumer control plus the vendor configuration collection) and, beside it, a mouse
// of another vendor. Command reports reach the firmware model; its replies come back as input
// reports, with the faults and the USB timing the test or benchmark asks for.
//
// It is as strict as the keyboard behind hidraw: a write to the configuration collection that is
// not one 64-byte report with report id 4 fails; a report whose byte 7 is not 0, or a request
// with opcode 0xEE other than the exact boot mode request, gets no reply. Every plug gives the
// device nodes a new identity, so a handle or a presence probe from before a re-plug is stale
// even at the same path.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/keyboard_models.h"
#include "sim/fault_plan.h"
#include "sim/keyboard_firmware.h"
#include "sim/report_trace.h"

namespace quillmar::sim {

// Event codes the keyboard reports on its consumer-control collection.
enum EventCode : std::uint16_t {
    kEventLightingChanged = 0x0401,
    kEventNoProfile = 0x0402,
    kEventProfileChanged = 0x0403,
    kEventIconRestore = 0x1810,
    kEventIconAlert = 0x1811,
};

struct SimOptions {
    KeyboardModel model = kModel505B;
    // Without a plan here, the plan of the QUILLMAR_SIM_FAULTS variable applies (if set).
    // Memories are loaded from and saved to this file when it is set; a save by another
    // program that runs the same keyboard (quillmar-cli next to the desktop program) is taken
    // in between two command groups. A file that exists but
    // does not load (unreadable, foreign, damaged, another model) is never written: the keyboard
    // then runs with factory memories and stateError() says why.
    std::optional<std::filesystem::path> stateFile;
    // The bus frame: one command report goes out per frame and its reply is ready at the
    // frame's end (0: no timing).
    std::chrono::microseconds reportLatency{0};
    bool pluggedIn = true;
    std::optional<FaultPlan> faultPlan;
};

class SimulatedKeyboard : public HidBackend {
public:
    explicit SimulatedKeyboard(SimOptions options = {});
    ~SimulatedKeyboard() override;
    SimulatedKeyboard(const SimulatedKeyboard&) = delete;
    SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

    bool listPaths(std::vector<std::string>& paths) override;
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override;
    // True while the node behind path is the one the path was last opened on.
    bool probe(const std::string& path) override;
    // Wakes its waiter at every plug and unplug (a condition variable, no timer).
    std::unique_ptr<HotplugEvents> watchHotplug() override;

    // Paths of the keyboard's collections as they are now.
    std::string keyboardPath() const;
    std::string eventPath() const;
    std::string configPath() const;

    void setFaultPlan(const FaultPlan& plan);
    // The plan as far as it has not been used up yet.
    FaultPlan faultPlan() const;
    void setReportLatency(std::chrono::microseconds latency);
    // Pulls the keyboard out: transfers in progress fail, paths disappear.
    void unplug();
    // Plugs it in again, at new paths when asked (as after re-enumeration).
    void plug(bool atNewPath = false);
    bool pluggedIn() const;

    // The user presses a shortcut on the keyboard.
    void pressProfileShortcut(int profile);  // 0..2, or 3 for "no profile"
    void pressBrightnessShortcut(int delta);
    // Reports one event code, then its release.
    void sendEvent(std::uint16_t code);

    ReportTrace& trace();
    FirmwareMemory memory() const;
    void setMemory(const FirmwareMemory& memory);
    bool inBootMode() const;
    // The update program that was started after boot mode ended: as a real keyboard restarts
    // when its boot loader is done, the keyboard comes back as a normal keyboard (plugged in at
    // new paths) with its memories as they were. Nothing happens when it is not in boot mode.
    void restartAfterUpdate();
    bool inConfigGroup() const;
    // Why the state file could not be loaded or saved, or the fault plan of the environment
    // not taken ("" when all went well).
    std::string stateError() const;
    // Reads that wait on the keyboard's collections now; and a wait, bounded by `timeout`, until
    // at least `count` of them do (false when the bound passed first). Lets a test act while a
    // read is known to wait, without sleeping.
    int waitingReads() const;
    bool waitForWaitingReads(int count, std::chrono::milliseconds timeout);
    const KeyboardModel& model() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace quillmar::sim
