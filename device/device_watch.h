// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two background threads that connect the program to the keyboard: the presence watch finds
// the keyboard, keeps its configuration collection open for the commands and notices when it
// goes away; the event listener turns the keyboard's consumer-control reports into timers and
// icon changes on the main window. A read of the consumer collection that fails while the
// keyboard is still there is tried again after a short wait (a probe interval, doubling with
// every failure in a row up to a scan interval).
//
// When the backend tells of hotplug events, both threads sleep until one comes: the watch scans
// for a keyboard, or probes the one it has, only when a device came or went (and once more a
// probe interval later, for a node that goes a moment after its event), so an idle program does
// not wake up. Without such events they probe every 100 ms while connected and scan every second
// while not, as they also do once the events fail.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device/app_state.h"
#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_backend.h"
#include "device/hid_device.h"
#include "device/keyboard_access.h"
#include "device/keyboard_events.h"
#include "device/keyboard_lock.h"
#include "device/transport.h"
#include "device/watch_timings.h"

namespace quillmar {

// The key table the program assumes until it has read one from a keyboard.
const std::array<std::uint8_t, 512>& builtInDefaultKeyTable();

class DeviceWatch : public KeyboardAccess {
public:
    DeviceWatch(HidBackend& backend, AppState& app, KeyboardEvents& events,
                DeviceWatchTimings timings = {});
    ~DeviceWatch() override;  // stops and joins the threads
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The lock taken around the connect reads, so that they never fall between the command
    // groups of another program on the keyboard; none (the default) for a keyboard no other
    // program can reach. Set before start(); it must outlive the watch's threads.
    void setKeyboardLock(KeyboardLock* lock) { keyboardLock_ = lock; }

    // Starts the event listener, then the presence watch.
    void start();
    // Asks both threads to stop, ends the command sequence that runs (on any thread) at its next
    // attempt and the waiting transfers, and joins the threads. A command group that runs on
    // another thread (the keyboard worker) is let finish with its EndConfig while the keyboard
    // answers; a keyboard that stops answering is given up at its next attempt without a reply.
    // The configuration collection is closed once that group has ended.
    void stop();

    // The active profile: the cached value, or device info byte 10 read now (-1 on failure).
    int currentProfile() override;
    // Writes the active profile (ignored when negative).
    void setCurrentProfile(int profile);

    CommandSet& commands() override { return commands_; }
    int activeProfile() const override { return app_.activeProfile; }
    int macroSpace() const override { return app_.macroSpace; }
    int keyPositions() const override { return connection_.keyPositions; }
    int keyTableSize() const override { return connection_.keyTableSize; }
    ConnectionState& connection() { return connection_; }
    const Transport& transport() const { return transport_; }
    const DeviceWatchTimings& timings() const { return timings_; }
    // The keyboard's default key table as last read (bytes beyond the key table size are 0).
    std::array<std::uint8_t, 512> defaultKeyTable() const override;
    bool defaultKeyTableRead() const override { return defaultKeyTableRead_; }
    bool deviceInfoRead() const override { return deviceInfoRead_; }
    // From a keyboard-worker job (the refresh, a write): the reads of the connect that failed.
    bool completeConnectReads() override;
    std::uint32_t modelId() const override { return connection_.modelId; }
    std::string devicePath() override;

private:
    void presenceWatch(std::stop_token stop);
    void eventListener(std::stop_token stop);
    void notifyConnection(int state, std::stop_token stop);
    bool shuttingDown(std::stop_token stop) const;
    // The wait before a thread's next look at the devices; false when stopped.
    class NextLook;
    // Opens the first accepted configuration collection. A listing that failed finds none.
    bool scanForKeyboard();
    void handleEvent(std::uint16_t code);
    // How long the event listener waits before it opens the consumer collection again after a
    // read failed while the keyboard stayed, with `failedBefore` such failures just before.
    std::chrono::milliseconds eventRetryDelay(int failedBefore) const;

    HidBackend& backend_;
    AppState& app_;
    KeyboardEvents& desktop_;  // told of the keyboard, from these threads
    DeviceWatchTimings timings_;
    HidDevice configuration_;
    HidDevice events_;
    ConnectionState connection_;
    Transport transport_;
    CommandSet commands_;
    mutable std::mutex defaultTableMutex_;
    std::array<std::uint8_t, 512> defaultKeyTable_;
    // Set by a successful read at connect, cleared at every connect and removal.
    std::atomic<bool> defaultKeyTableRead_{false};
    // Likewise for the device information (macroSpace is this keyboard's once it is set).
    std::atomic<bool> deviceInfoRead_{false};
    std::mutex iconMutex_;
    // The keyboard's profile and lighting events reach the window only once it was told of the
    // keyboard: one that comes earlier (its event collection opens before the connect's reads
    // are done) would start a read of a keyboard not yet connected; the connect's refresh reads
    // what it announced.
    std::atomic<bool> keyboardEventsWanted_{false};
    std::atomic<int> storedIcon_{kIconDisconnected};
    KeyboardLock* keyboardLock_ = nullptr;
    std::jthread listener_;
    std::jthread watcher_;
};

}  // namespace quillmar
