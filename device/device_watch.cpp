// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/device_watch.h"

#include <algorithm>
#include <utility>

#include "device/collection_match.h"

namespace quillmar {
namespace {

std::array<std::uint8_t, 512> makeBuiltInTable() {
    // 64 entries, eight per matrix column, then zeros.
    static constexpr std::uint8_t kEntries[64][3] = {
        {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},
        {0, 0, 0},    {0, 0, 0},    {2, 2, 0x29}, {2, 2, 0x35}, {2, 2, 0x2B}, {2, 2, 0x39},
        {2, 1, 0x02}, {2, 1, 0x01}, {0, 0, 0},    {0, 0, 0},    {2, 2, 0x3A}, {2, 2, 0x1E},
        {2, 2, 0x14}, {2, 2, 0x04}, {2, 2, 0x1D}, {2, 1, 0x08}, {0, 0, 0},    {0, 0, 0},
        {2, 2, 0x3B}, {2, 2, 0x1F}, {2, 2, 0x1A}, {2, 2, 0x16}, {2, 2, 0x1B}, {2, 1, 0x04},
        {0, 0, 0},    {0, 0, 0},    {2, 2, 0x3C}, {2, 2, 0x20}, {2, 2, 0x08}, {2, 2, 0x07},
        {2, 2, 0x06}, {2, 2, 0x2C}, {2, 2, 0x46}, {0, 0, 0},    {2, 2, 0x3D}, {2, 2, 0x21},
        {2, 2, 0x15}, {2, 2, 0x09}, {2, 2, 0x19}, {2, 1, 0x40}, {2, 2, 0x47}, {0, 0, 0},
        {2, 2, 0x3E}, {2, 2, 0x22}, {2, 2, 0x17}, {2, 2, 0x0A}, {2, 2, 0x05}, {5, 2, 0x02},
        {2, 2, 0x2E}, {0, 0, 0},    {2, 2, 0x3F}, {2, 2, 0x23}, {2, 2, 0x1C}, {2, 2, 0x0B},
        {2, 2, 0x11}, {2, 2, 0x65}, {2, 2, 0x48}, {0, 0, 0},
    };
    std::array<std::uint8_t, 512> table{};
    for (std::size_t i = 0; i < 64; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            table[3 * i + j] = kEntries[i][j];
        }
    }
    return table;
}

}  // namespace

// Until the next look at the devices: the next hotplug event, then one probe interval more (a
// node may go a moment after the event that announced it); on the timer without events.
class DeviceWatch::NextLook {
public:
    NextLook(std::unique_ptr<HotplugEvents> events, const DeviceWatchTimings& timings)
        : events_(std::move(events)), timings_(timings) {}

    bool wait(std::chrono::milliseconds interval, std::stop_token stop) {
        if (events_ && !settling_) {
            switch (events_->wait(stop)) {
                case HotplugEvents::Wake::Changed:
                    settling_ = true;
                    return true;
                case HotplugEvents::Wake::Stopped:
                    return false;
                case HotplugEvents::Wake::Failed:
                    events_.reset();  // from now on on the timer
                    break;
            }
        }
        const bool settled = settling_;
        settling_ = false;
        return timings_.pause(settled ? timings_.probeInterval : interval, stop);
    }

private:
    std::unique_ptr<HotplugEvents> events_;
    const DeviceWatchTimings& timings_;
    bool settling_ = false;
};

const std::array<std::uint8_t, 512>& builtInDefaultKeyTable() {
    static const std::array<std::uint8_t, 512> table = makeBuiltInTable();
    return table;
}

DeviceWatch::DeviceWatch(HidBackend& backend, AppState& app, KeyboardEvents& events,
                         DeviceWatchTimings timings)
    : backend_(backend),
      app_(app),
      desktop_(events),
      timings_(std::move(timings)),
      configuration_(backend),
      events_(backend),
      transport_(configuration_, connection_.deviceConnected, timings_.transport),
      commands_(transport_, connection_, timings_.pause),
      defaultKeyTable_(builtInDefaultKeyTable()) {}

DeviceWatch::~DeviceWatch() {
    stop();
}

void DeviceWatch::start() {
    if (listener_.joinable() || watcher_.joinable()) {
        return;
    }
    transport_.resume();
    listener_ = std::jthread([this](std::stop_token stop) { eventListener(stop); });
    watcher_ = std::jthread([this](std::stop_token stop) { presenceWatch(stop); });
}

void DeviceWatch::stop() {
    // Commands outside a command group (the connect notification's reads, a window handler's)
    // end at their next attempt, so the joins below wait for no retry of a keyboard that does
    // not answer. A group that runs (on the keyboard worker) goes on to its EndConfig while the
    // keyboard answers.
    transport_.stop();
    listener_.request_stop();
    watcher_.request_stop();
    if (listener_.joinable()) {
        listener_.join();
    }
    if (watcher_.joinable()) {
        watcher_.join();
    }
    // The configuration collection stays open until that group has ended, or was given up.
    transport_.waitForGroupEnd();
    std::lock_guard guard(transport_.lock());
    connection_.deviceConnected = false;
    configuration_.close();
}

std::array<std::uint8_t, 512> DeviceWatch::defaultKeyTable() const {
    std::lock_guard lock(defaultTableMutex_);
    return defaultKeyTable_;
}

std::string DeviceWatch::devicePath() {
    std::lock_guard guard(transport_.lock());
    return configuration_.devicePath();
}

bool DeviceWatch::scanForKeyboard() {
    std::optional<KeyboardModel> model;
    {
        // Opening happens under the transport lock, so no command meets a half-open device.
        std::lock_guard guard(transport_.lock());
        model = openKeyboardCollection(configuration_, kConfigUsagePage, kConfigUsage,
                                       kConfigOpenOptions);
        if (model) {
            connection_.selectModel(*model);
            connection_.deviceConnected = true;
        }
    }
    return model.has_value();
}

void DeviceWatch::presenceWatch(std::stop_token stop) {
    // A stop request ends the command transfer that waits (unless a group runs, which finishes
    // while the keyboard answers), so shutdown is not held up by a silent keyboard.
    std::stop_callback stopCommands(stop, [this] { transport_.stop(); });
    // Made before the first look, so nothing that happens from here on goes unnoticed.
    NextLook nextLook(backend_.watchHotplug(), timings_);
    bool firstPass = true;
    if (app_.autoOpenDone && !timings_.pause(timings_.startDelay, stop)) {
        return;
    }

    // Initial probe: one device-info read wakes the keyboard; its answer is not used. A listing
    // that fails here or in any later scan is "no keyboard this time": the next scan tries again,
    // so hotplug is never lost for the rest of the session.
    {
        if (scanForKeyboard()) {
            const KeyboardLockHold hold = takeKeyboardLock(keyboardLock_, stop);
            if (!hold.stopped()) {
                std::array<std::uint8_t, kDeviceInfoSize> info{};
                commands_.ReadDeviceInfo(info);
            }
        }
        std::lock_guard guard(transport_.lock());
        configuration_.close();
        connection_.deviceConnected = false;
    }

    while (!stop.stop_requested()) {
        if (connection_.deviceConnected && !configuration_.probe()) {
            {
                std::lock_guard guard(transport_.lock());
                connection_.deviceConnected = false;
                configuration_.close();
            }
            notifyConnection(0, stop);
        }
        if (!connection_.deviceConnected) {
            if (scanForKeyboard()) {
                notifyConnection(1, stop);
            }
            if (firstPass) {
                firstPass = false;
                notifyConnection(connection_.deviceConnected ? 1 : 0, stop);
                if (!connection_.deviceConnected) {
                    app_.autoOpenDone = true;
                }
            }
        }
        if (!nextLook.wait(
                connection_.deviceConnected ? timings_.probeInterval : timings_.scanInterval,
                stop)) {
            return;
        }
    }
}

bool DeviceWatch::shuttingDown(std::stop_token stop) const {
    // stop() ends the commands before it asks the threads to stop.
    return transport_.stopping() || stop.stop_requested();
}

void DeviceWatch::notifyConnection(int state, std::stop_token stop) {
    app_.connectBusy = true;
    if (state == app_.connectionReported) {
        app_.connectBusy = false;
        return;
    }
    if (state == 0) {
        keyboardEventsWanted_ = false;
        defaultKeyTableRead_ = false;
        deviceInfoRead_ = false;
        if (app_.connectionReported == 1) {
            app_.activeProfile = -1;
            desktop_.keyboardDetached(stop);
        }
        storedIcon_ = kIconDisconnected;
        desktop_.trayIconChanged(kIconDisconnected);
    } else {
        // What fails here is read again by the window's refresh, which tells the user when that
        // fails too (one message for the cause, with the chance to try again).
        defaultKeyTableRead_ = false;
        deviceInfoRead_ = false;
        {
            // The connect reads wait while another program has the keyboard.
            const KeyboardLockHold hold = takeKeyboardLock(keyboardLock_, stop);
            if (hold.stopped()) {
                app_.connectBusy = false;
                return;
            }
            completeConnectReads();
        }
        if (shuttingDown(stop)) {
            app_.connectBusy = false;
            return;  // the window is not told of a connect it won't handle
        }
        // Set before the window is told: an event from here on comes after the refresh it
        // starts, so nothing the keyboard announces is missed.
        keyboardEventsWanted_ = true;
        desktop_.keyboardAttached(stop);
        storedIcon_ = kIconConnected;
        desktop_.trayIconChanged(kIconConnected);
    }
    app_.connectionReported = state;
    if (!app_.autoOpenDone) {
        if (state == 1) {
            desktop_.openRequested();
        }
        app_.autoOpenDone = true;
    }
    app_.connectBusy = false;
}

void DeviceWatch::eventListener(std::stop_token stop) {
    std::stop_callback abortRead(stop, [this] { events_.abortTransfer(); });
    NextLook nextLook(backend_.watchHotplug(), timings_);
    // Reads that failed in a row while the keyboard stayed: each waits longer before the next.
    int failedReads = 0;
    while (!stop.stop_requested()) {
        bool readFailed = false;
        // As in the presence watch, a failed listing only means no keyboard this time.
        if (openKeyboardCollection(events_, kEventUsagePage, kEventUsage, kEventOpenOptions)) {
            std::vector<std::uint8_t>& buffer = events_.inputReportBuffer();
            std::size_t transferred = 0;
            // A stop requested before the read started is caught here; one requested later
            // aborts the read through the callback.
            while (!stop.stop_requested() &&
                   events_.readReport(buffer, &transferred, kHidInfinite)) {
                failedReads = 0;
                events_.unpackInputReport(std::span(buffer).first(transferred));
                const auto& items = events_.inputDataItems();
                const std::uint16_t code = !items.empty() && !items.front().usageList.empty()
                                               ? items.front().usageList.front()
                                               : 0;
                handleEvent(code);
            }
            readFailed = !stop.stop_requested();
            events_.close();
        }
        // A read that failed while the keyboard is still there (a passing error) is tried again
        // soon: no hotplug event would come to wake us, and the keyboard's events would go
        // unheard until a re-plug. A keyboard that went away waits for its next arrival.
        if (readFailed && events_.probe()) {
            if (!timings_.pause(eventRetryDelay(failedReads++), stop)) {
                return;
            }
            continue;
        }
        if (!nextLook.wait(timings_.scanInterval, stop)) {
            return;
        }
    }
}

std::chrono::milliseconds DeviceWatch::eventRetryDelay(int failedBefore) const {
    // One probe interval, doubled with each failure in a row, at most one scan interval.
    std::chrono::milliseconds delay = timings_.probeInterval;
    for (int i = 0; i < failedBefore && delay < timings_.scanInterval; ++i) {
        delay *= 2;
    }
    return std::min(delay, timings_.scanInterval);
}

void DeviceWatch::handleEvent(std::uint16_t code) {
    const bool aboutTheSettings = code == 0x0401 || code == 0x0402 || code == 0x0403;
    if (aboutTheSettings && !keyboardEventsWanted_) {
        return;
    }
    switch (code) {
        case 0x0401:
            desktop_.lightingChanged();
            break;
        case 0x0402:
            desktop_.noEditableProfile();
            break;
        case 0x0403:
            desktop_.profileChanged();
            break;
        case 0x1810: {
            std::lock_guard lock(iconMutex_);
            desktop_.trayIconChanged(storedIcon_);
            break;
        }
        case 0x1811: {
            std::lock_guard lock(iconMutex_);
            desktop_.trayIconChanged(kIconAlert);
            break;
        }
        default:
            break;
    }
}

bool DeviceWatch::completeConnectReads() {
    if (!defaultKeyTableRead_) {
        std::array<std::uint8_t, 512> table{};
        if (commands_.ReadDefaultKeyTable(table) == kSuccess) {
            std::lock_guard lock(defaultTableMutex_);
            defaultKeyTable_ = table;
            defaultKeyTableRead_ = true;
        }
    }
    if (!deviceInfoRead_) {
        std::array<std::uint8_t, kDeviceInfoSize> info{};
        if (commands_.ReadDeviceInfo(info) == kSuccess) {
            // A failed read keeps the earlier value, which is not this keyboard's: the flag says
            // whether macroSpace may be used.
            app_.macroSpace = info[kDeviceInfoMacroUnits] * 128;
            deviceInfoRead_ = true;
        }
    }
    return defaultKeyTableRead_ && deviceInfoRead_;
}

int DeviceWatch::currentProfile() {
    const int cached = app_.activeProfile;
    if (cached != -1) {
        return cached;
    }
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    if (commands_.ReadDeviceInfo(info) != kSuccess) {
        return -1;
    }
    const int profile = info[kDeviceInfoActiveProfile];
    app_.activeProfile = profile;
    desktop_.activeProfileRead(profile);
    return profile;
}

void DeviceWatch::setCurrentProfile(int profile) {
    if (profile < 0) {
        return;
    }
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    if (commands_.ReadDeviceInfo(info) != kSuccess) {
        return;
    }
    info[kDeviceInfoActiveProfile] = static_cast<std::uint8_t>(profile);
    app_.activeProfile = commands_.WriteDeviceInfo(info) == kSuccess ? profile : -1;
}

}  // namespace quillmar
