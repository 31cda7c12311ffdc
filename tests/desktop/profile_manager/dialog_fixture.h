// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager and the firmware update logic wired as the main window wires them: the
// configuration store on the simulated keyboard (see tests/store), the "PROFILES" strings in a
// private config home, and launchers that record what they were asked to start.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "config/app_profile_store.h"
#include "desktop/firmware_update/firmware_update.h"
#include "desktop/firmware_update/program_launcher.h"
#include "desktop/profile_manager/profile_manager.h"
#include "tests/store/store_fixture.h"

namespace quillmar::testing {

// Records every request and hands it to the real launcher (or fails with a given reason).
class RecordingLauncher : public ProgramLauncher {
public:
    LaunchResult startDetached(const LaunchRequest& request) override {
        requests.push_back(request);
        if (failWith) {
            return {false, *failWith};
        }
        return real.startDetached(request);
    }

    std::vector<LaunchRequest> requests;
    std::optional<std::string> failWith;
    PosixProgramLauncher real;
};

struct DialogFixture : StoreFixture {
    explicit DialogFixture(int activeProfile = 0, const KeyboardModel& model = kModel505B)
        : StoreFixture(model),
          configHome(temp.path() / "config-home"),
          manager(programFolder(), AppProfileStore(configHome), prompter),
          update(prompter) {
        sim::FirmwareMemory memory = link.keyboard.memory();
        memory.deviceInfo[kDeviceInfoActiveProfile] = static_cast<std::uint8_t>(activeProfile);
        link.keyboard.setMemory(memory);
        access.forgetProfile();
        access.readConnectInfo();
        link.keyboard.trace().clear();
    }

    ActiveProfileSetter setter() {
        return [this](int profile) { access.setCurrentProfile(profile); };
    }

    std::string profilesValue(const std::string& name) const {
        return AppProfileStore(configHome).getString("PROFILES", name, "<none>");
    }

    std::filesystem::path configHome;
    ProfileManager manager;
    FirmwareUpdate update;
};

// Waits, with a hard bound, for a file that another process writes.
inline bool waitForFile(const std::filesystem::path& file,
                        std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    std::error_code ec;
    while (!std::filesystem::exists(file, ec)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace quillmar::testing
