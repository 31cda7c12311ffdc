// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/keyboard_session.h"

#include <iostream>
#include <mutex>

#include "config/instance_channel.h"
#include "config/runtime_folder.h"
#include "device/collection_match.h"
#include "device/hid/hidraw_backend.h"
#include "device/tracing_backend.h"
#include "sim/simulated_keyboard.h"
#include "sim/state_file.h"

namespace quillmar {
namespace {

// Without simulation the hidraw backend is used and error is left as it is.
std::unique_ptr<HidBackend> makeBase(const SessionOptions& options, std::string& error) {
    if (!options.simulate) {
        return makeHidrawBackend();
    }
    const sim::SimulatedModelChoice choice =
        sim::chooseSimulatedModel(options.stateFile, options.model);
    if (!choice.model) {
        // The session refuses to connect; this keyboard, which never saves, only stands in.
        error = choice.error;
        return std::make_unique<sim::SimulatedKeyboard>();
    }
    // The simulator gets the model chosen from the state file or --model, together with the state
    // file and the latency per report.
    return std::make_unique<sim::SimulatedKeyboard>(
        sim::SimOptions{.model = *choice.model,
                        .stateFile = options.stateFile,
                        .reportLatency = options.reportLatency});
}

std::unique_ptr<HidBackend> makeTracing(const SessionOptions& options, HidBackend& base,
                                        std::ofstream& file) {
    // A trace file takes the place of traceStream when both are given. The file is opened in
    // append mode, and a failed open is turned into a setup error by the constructor.
    std::ostream* out = options.traceStream;
    if (options.traceFile) {
        file.open(*options.traceFile, std::ios::app);
        out = &file;
    }
    // Without a trace the constructor falls back to base_ as the active backend.
    if (out == nullptr) {
        return nullptr;
    }
    // Each line is flushed at once, so the trace is complete up to the last report sent or
    // received.
    return std::make_unique<TracingBackend>(base, [out](const std::string& line) {
        *out << line << '\n' << std::flush;
    });
}

}  // namespace

// Members are built in declaration order. setupError_ comes before base_ so makeBase can set it,
// traceFile_ comes before tracing_, and configuration_, connection_ and transport_ exist before
// commands_. shared_ is true for the real keyboard and for a simulator that keeps a state file.
KeyboardSession::KeyboardSession(const SessionOptions& options)
    : base_(makeBase(options, setupError_)),
      tracing_(makeTracing(options, *base_, traceFile_)),
      active_(tracing_ ? tracing_.get() : base_.get()),
      configuration_(*active_),
      transport_(configuration_, connection_.deviceConnected),
      commands_(transport_, connection_),
      simulated_(dynamic_cast<const sim::SimulatedKeyboard*>(base_.get())),
      shared_(!options.simulate || options.stateFile.has_value()) {
    // This is set only when there is no earlier error, so a state-file problem found by makeBase
    // is the one reported.
    if (options.traceFile && !traceFile_.is_open() && setupError_.empty()) {
        setupError_ = "cannot open the trace file " + options.traceFile->string();
    }
}

KeyboardSession::~KeyboardSession() {
    {
        // Under the transport lock, so no command is running when the device is marked
        // disconnected and closed.
        std::lock_guard guard(transport_.lock());
        connection_.deviceConnected = false;
        configuration_.close();
    }
    // Given back before the desktop program is told, so that its reading does not wait for us.
    lockHold_.release();
    // Only a shared session that actually sent changes notifies the desktop program.
    if (shared_ && commands_.changesSent()) {
        tellRunningProgram();
    }
}

bool KeyboardSession::takeKeyboardLock(std::string& error) {
    // The lock file lives in the user's runtime folder. A problem with that folder is reported
    // before any attempt to lock.
    const RuntimeFolder folder = userRuntimeFolder();
    const std::filesystem::path file = keyboardLockFile(folder);
    if (!folder.problem.empty()) {
        error = "cannot take the keyboard lock " + file.string() + ": " + folder.problem;
        return false;
    }
    KeyboardLock lock(file);
    // take() may block. This notice tells the user why nothing is happening while another program
    // holds the keyboard.
    lock.setWaitNotice([] {
        std::cerr << "quillmar-cli: waiting for the keyboard: another program (the desktop "
                     "program or another quillmar-cli) is using it\n"
                  << std::flush;
    });
    lockHold_ = lock.take();
    if (!lockHold_.held()) {
        error = lockHold_.error() +
                "; nothing was sent to the keyboard. Check that the runtime folder " +
                folder.path.string() + " belongs to you and can be written";
        return false;
    }
    return true;
}

bool KeyboardSession::connect(std::string& error) {
    if (!setupError_.empty()) {
        error = setupError_;
        return false;
    }
    lockFailed_ = false;
    // The lock is taken once for each session: a second connect() while it is held skips this
    // step. An unshared simulator never locks.
    if (shared_ && !lockHold_.held() && !takeKeyboardLock(error)) {
        lockFailed_ = true;
        return false;
    }
    std::optional<KeyboardModel> model;
    {
        // The configuration collection is opened under the transport lock, as the device watch
        // does, so no command can run against a half-opened device.
        std::lock_guard guard(transport_.lock());
        model = openKeyboardCollection(configuration_, kConfigUsagePage, kConfigUsage,
                                       kConfigOpenOptions);
    }
    if (!model) {
        // The backend's own open error is appended when it gives one, to say why the search
        // failed.
        error = "no supported keyboard found (Tarnel TK7400QX, USB 0c45:7903 or 320f:505b)";
        const std::string reason = active_->lastOpenError();
        if (!reason.empty()) {
            error += ": " + reason;
        }
        return false;
    }
    // The model is selected in the connection state before deviceConnected is set, so commands see
    // the right model.
    model_ = *model;
    connection_.selectModel(model_);
    connection_.deviceConnected = true;
    return true;
}

void KeyboardSession::tellRunningProgram() {
    const InstancePaths paths = defaultInstancePaths();
    // With a problem in the instance folder, the program is not told and no warning is printed.
    if (!paths.folderProblem.empty()) {
        return;
    }
    switch (signalRunningInstance(paths, keyboardChangedSignal())) {
        // No running program and a handled signal are both quiet. Any other result warns that the
        // desktop view may be out of date.
        case SignalResult::NoInstance:
        case SignalResult::Handled:
            break;
        default:
            std::cerr << "quillmar-cli: warning: the running Quillmar program could not be told "
                         "that the keyboard changed; it shows the configuration it read before "
                         "until it reads the keyboard again (open its window and select the "
                         "profile, or start it again)\n";
            break;
    }
}

std::string KeyboardSession::warning() const {
    // Empty unless the backend is the simulator.
    return simulated_ ? simulated_->stateError() : std::string{};
}

}  // namespace quillmar
