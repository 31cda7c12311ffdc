// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel wired to the simulated keyboard as the main window wires it: the panel
// decides on the test's thread, the groups go out through the same send the keyboard worker
// uses, and the files live in a private folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/lighting_panel/lighting_panel.h"
#include "device/direct_keyboard_access.h"
#include "tests/config/temp_folder.h"
#include "tests/device/sim_link.h"

namespace quillmar::testing {

// "04 0E 00 06 ..." for the header and the payload the report carries (WriteParameters and
// WriteKeyColors carry byte 4 bytes, the other commands of a group none).
inline std::string reportHex(const Report& report) {
    std::size_t length = kPayloadOffset;
    if (report[kOpcodeByte] == kOpWriteParameters || report[kOpcodeByte] == kOpWriteKeyColors) {
        length += report[kLengthByte];
    }
    std::string text;
    for (std::size_t i = 0; i < length && i < report.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", unsigned{report[i]});
        text += (i == 0 ? "" : " ") + std::string(byte);
    }
    return text;
}

inline constexpr const char* kBegin = "04 01 00 01 00 00 00 00";
inline constexpr const char* kEnd = "04 02 00 02 00 00 00 00";

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct PanelFixture {
    explicit PanelFixture(const KeyboardModel& model = kModel505B)
        : link(model), access(link.commands, link.connection), panel(files(), model.keyPositions) {
        std::filesystem::create_directories(userFolder());
        std::filesystem::create_directories(temp.path() / "program" / "Skins");
        access.readConnectInfo();
        link.keyboard.trace().clear();
    }

    std::filesystem::path userFolder() const { return temp.path() / "user"; }
    std::filesystem::path templateFile() const {
        return temp.path() / "program" / "Skins" / "UserDengColor_3.userd";
    }
    std::filesystem::path modeFile(int profile) const {
        return userFolder() / ("UserDengColor_" + std::to_string(profile) + ".userd");
    }
    std::filesystem::path settingsFile() const { return userFolder() / "ucfg.ini"; }
    LightingPanelFiles files() const {
        return {settingsFile(), userFolder() / "UserDengColor_",
                temp.path() / "program" / "Skins" / "UserDengColor_"};
    }

    // readLighting and showLighting, as the window runs them (the read on the worker).
    int read(bool withModeNames) {
        const LightingReadJob job = panel.prepareRead(panelProfile, withModeNames);
        const LightingReadResult result = runLightingRead(access, job);
        const int status = panel.applyRead(result);
        panelProfile = panel.showLighting(panelProfile, access.currentProfile());
        return status;
    }

    // The keyboard makes a profile active and the window follows it.
    void selectProfile(int profile) {
        ASSERT_TRUE(access.setCurrentProfile(profile));
        panelProfile = profile;
    }

    // Reads the lighting with the switch on.
    void readWithSwitchOn(bool withModeNames = true) {
        ASSERT_EQ(read(withModeNames), 0);
        if (!panel.state().lightingOn) {
            panel.enterLighting(panelProfile);
        }
        link.keyboard.trace().clear();
    }

    // Sends what an operation asks for, as the keyboard worker does, and returns the reports.
    std::vector<std::string> send(const PanelChange& change) {
        link.keyboard.trace().clear();
        sendLightingGroups(access, change.groups);
        return sent();
    }

    std::vector<std::string> sent() {
        std::vector<std::string> reports;
        for (const Report& report : link.keyboard.trace().sent()) {
            reports.push_back(reportHex(report));
        }
        return reports;
    }

    int listPosition(int code) const {
        const auto& effects = panel.state().effects;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            if (effects[i] == code) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    TempFolder temp;
    SimLink link;
    DirectKeyboardAccess access;
    LightingPanel panel;
    int panelProfile = 0;
};

}  // namespace quillmar::testing
