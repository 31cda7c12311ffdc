// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CQuillmarApp: the program's start and end. It answers --help and --version, builds the paths,
// opens the per-user stores, makes sure only one instance runs per user (a second start signals
// the first and ends), creates the main window, runs until shutdown (Exit, Close, /Kill, or
// SIGTERM, SIGINT, SIGHUP), and frees everything in order.
#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/user_registry.h"
#include "device/app_state.h"
#include "device/hid_backend.h"
#include "device/keyboard_models.h"
#include "qt/kit/path_table.h"
#include "qt/kit/single_instance.h"

namespace quillmar {

// Exit code of a start that could not take part in the single instance (a folder that is not
// private, a lock file that can't be made, a listener of another user).
inline constexpr int kExitInstanceProblem = 1;
// Exit code of a start with --simulate=FILE whose file can't be used (unreadable, not a state
// file, damaged, or another controller than --model asks for); the file is left as it is.
inline constexpr int kExitSimulatorState = 1;

class CQuillmarApp {
public:
    CQuillmarApp(int& argc, char** argv);
    ~CQuillmarApp();
    CQuillmarApp(const CQuillmarApp&) = delete;
    CQuillmarApp& operator=(const CQuillmarApp&) = delete;

    // Runs the whole program; the process's exit code.
    int InitInstance();

private:
    // The single-instance steps; true when this process goes on as the running instance (it
    // then holds the lock).
    bool becomeRunningInstance(int& exitCode);
    void startCompanionProgram() const;
    std::unique_ptr<HidBackend> makeBackend() const;

    int& argc_;
    char** argv_;
    CommandLine commandLine_;
    PathTable paths_;
    UserRegistryKey userKey_;
    AppState state_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<HidBackend> backend_;
    // --trace: the backend the program uses then, passing every report to the file.
    std::ofstream traceFile_;
    std::mutex traceMutex_;
    std::unique_ptr<HidBackend> tracing_;
    // "/Update" found no running instance: this one opens the firmware update dialog.
    bool openUpdateDialog_ = false;
    // With --simulate: the controller of the simulated keyboard.
    KeyboardModel simulatedModel_ = kModel505B;
};

}  // namespace quillmar
