// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window with its profile manager and firmware update dialog, wired to the simulated
// keyboard as the program wires them, with a scripted prompter and scripted file dialogs (no real
// message box or file dialog opens). A dialog is driven by id from inside its modal run.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/prompter.h"
#include "qt/kit/file_chooser.h"
#include "qt/main_window/aux_dialogs.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/support/message_box_answerer.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar::testing {

// Records every message; questions get the scripted answers (No when they run out).
class RecordingPrompter : public Prompter {
public:
    void inform(const std::string& text, bool) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        ADD_FAILURE() << "the dialogs choose files through their FileChooser";
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        ADD_FAILURE() << "the dialogs choose files through their FileChooser";
        return std::nullopt;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};

// Answers file dialogs from a script (cancelled when it runs out) and records the requests.
class ScriptedFiles : public FileChooser {
public:
    std::optional<std::filesystem::path> openFile(QWidget*, const FileRequest& request) override {
        return next(request);
    }
    std::optional<std::filesystem::path> saveFile(QWidget*, const FileRequest& request) override {
        return next(request);
    }

    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<FileRequest> requests;

private:
    std::optional<std::filesystem::path> next(const FileRequest& request) {
        requests.push_back(request);
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class AuxDialogWindow {
public:
    explicit AuxDialogWindow(const KeyboardModel& model = kModel505B)
        : keyboard(std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{model})) {}
    ~AuxDialogWindow() {
        window.reset();
        keyboard.reset();
    }

    // The window connected to the keyboard on `profile`, its refresh done, the window open.
    void create(int profile, ProgramLauncher* launcher = nullptr) {
        keyboard->pressProfileShortcut(profile);
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window = makeTestMainWindow(state, keyboard.get(), std::move(setup));
        installAuxDialogs(*window, {&prompter, &files, launcher});
        window->setEndHandler([this] { ++ends; });
        ASSERT_TRUE(window->OnInitDialog());
        ASSERT_TRUE(waitUntil([this] { return state.connectionReported.load() == 1; }, 20000));
        settle();
        window->onCommand(kCommandOpen);
        settle();
        keyboard->trace().clear();
    }

    // Until the keyboard worker is idle.
    void settle() {
        ASSERT_TRUE(waitUntil([this] { return !window->controller().worker().busy(); }, 20000));
    }

    // Starts the command that opens a dialog of `dialogClass` and runs `body` inside its modal
    // run; a dialog the body leaves open is cancelled afterwards. False when no dialog opened.
    template <class Dialog>
    bool whileOpen(int command, const char* dialogClass, const std::function<void(Dialog&)>& body) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<Dialog*>(window->dialogs().openDialog(dialogClass));
            if (ran || dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            ran = true;
            poll.stop();
            body(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        poll.start();
        window->onCommand(command);
        poll.stop();
        return ran;
    }

    AppState state;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard;
    RecordingPrompter prompter;
    ScriptedFiles files;
    std::unique_ptr<CQuillmarDlg> window;
    int ends = 0;
};

}  // namespace quillmar::testing
