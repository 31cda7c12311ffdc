// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A configuration store wired to the simulated keyboard, with a scripted prompter, English
// language texts from the shipped language file, and a private per-user data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/prompter.h"
#include "device/direct_keyboard_access.h"
#include "store/profile_store.h"
#include "tests/config/temp_folder.h"
#include "tests/device/sim_link.h"

namespace quillmar::testing {

// Stands in for the dialogs. inform() and askYesNo() both append their text to `messages`, and the
// answers come from queues that the test fills beforehand. Only inform() adds to `topmostFlags`,
// so the two vectors line up by index only while no question has been asked.
class ScriptedPrompter : public Prompter {
public:
    void inform(const std::string& text, bool topmost) override {
        messages.push_back(text);
        topmostFlags.push_back(topmost);
    }
    // Every question is recorded with the messages; the answer is the next of `answers`, No when
    // none is left.
    bool askYesNo(const std::string& text) override {
        messages.push_back(text);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The open and save dialogs share the `files` queue and take entries in call order. A queued
    // nullopt reads as a cancelled dialog, just like an empty queue.
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return next();
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return next();
    }

    std::vector<std::string> messages;
    std::vector<bool> topmostFlags;
    std::deque<bool> answers;
    std::deque<std::optional<std::filesystem::path>> files;

private:
    std::optional<std::filesystem::path> next() {
        if (files.empty()) {
            return std::nullopt;
        }
        auto file = files.front();
        files.pop_front();
        return file;
    }
};

// Falls back to "./data" in the working folder when QUILLMAR_SOURCE_DIR is unset. The test sandbox
// sets that variable.
inline std::filesystem::path sourceDataFolder() {
    const char* source = std::getenv("QUILLMAR_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

// English texts of the shipped language file for the life of the object.
class EnglishTexts {
public:
    // Saves the texts installed now before replacing them, and the destructor puts them back.
    // Copying is deleted so that they are restored exactly once.
    EnglishTexts() : previous_(languageTexts()) {
        installLanguageTexts(std::make_shared<const LanguageTexts>(LanguageSetup{
            sourceDataFolder(), UserRegistryKey{}, [] { return std::uint16_t{0x0409}; }, 0x0409}));
    }
    ~EnglishTexts() { installLanguageTexts(previous_); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    std::shared_ptr<const LanguageTexts> previous_;
};

// Members are built in declaration order. So `temp` exists before `dataHome` uses its path, the
// English texts are installed before `store`, and `link` is set up before `access` takes its
// commands and connection.
struct StoreFixture {
    explicit StoreFixture(const KeyboardModel& model = kModel505B)
        : dataHome("XDG_DATA_HOME", (temp.path() / "data-home").c_str()),
          link(model),
          access(link.commands, link.connection),
          store(settings, workingCopy, access, prompter, programFolder()) {
        // Gives the program folder a Skins file before the fixture reads the connection info.
        std::filesystem::create_directories(programFolder() / "Skins");
        std::ofstream(programFolder() / "Skins" / "UserDengColor_3.userd") << "colours\n";
        access.readConnectInfo();
        // Clears the reports that readConnectInfo() sent, so that opcodes() sees only what the
        // test itself causes.
        link.keyboard.trace().clear();
    }

    std::filesystem::path programFolder() const { return temp.path() / "program"; }
    std::filesystem::path file(const std::string& name) const { return temp.path() / name; }
    // Byte 3 of each report sent since the trace was last cleared, in send order.
    std::vector<std::uint8_t> opcodes() {
        std::vector<std::uint8_t> ops;
        for (const Report& report : link.keyboard.trace().sent()) {
            ops.push_back(report[3]);
        }
        return ops;
    }

    TempFolder temp;
    ScopedEnvironment dataHome;
    EnglishTexts english;
    SimLink link;
    DirectKeyboardAccess access;
    ScriptedPrompter prompter;
    SettingsImage settings;
    WorkingCopy workingCopy;
    ProfileStore store;
};

// Gives an empty vector when the file cannot be opened.
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any existing content, because the file is opened with trunc.
inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillmar::testing
