// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/quillmar_app.h"

#include <unistd.h>
#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QRegion>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/application_profiles_wiring.h"
#include "app/shutdown_signals.h"
#include "config/app_profile_store.h"
#include "config/program_folder.h"
#include "config/runtime_folder.h"
#include "config/skin_colours.h"
#include "desktop/keyboard_service/keyboard_service.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/main_window/window_service_host.h"
#include "desktop/session/desktop_session.h"
#include "desktop/session/ui_trace.h"
#include "device/hid/hidraw_backend.h"
#include "device/tracing_backend.h"
#include "qt/app_focus/focus_following.h"
#include "qt/dbus_service/keyboard_bus_object.h"
#include "qt/firmware_update/watched_program_launcher.h"
#include "qt/kit/app_look.h"
#include "qt/kit/dialog_titles.h"
#include "qt/kit/qt_ui_thread.h"
#include "qt/main_window/no_keyboard_prompt.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/controlled_keyboard.h"
#include "sim/state_file.h"

namespace quillmar {
namespace {

std::vector<std::string> argumentsAfterProgram(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

std::filesystem::path executablePath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

bool environmentSwitchOff(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string_view(value) == "0";
}

// QUILLMAR_SIM_LATENCY_US: the simulated keyboard's time per report, so tests and measurements
// can see a slow keyboard (0 to 1 s; anything else is ignored).
std::chrono::microseconds simulatedLatency() {
    const char* value = std::getenv("QUILLMAR_SIM_LATENCY_US");
    if (value == nullptr) {
        return std::chrono::microseconds(0);
    }
    const std::string_view text(value);
    long long micros = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), micros);
    if (error != std::errc() || end != text.data() + text.size() || micros < 0 ||
        micros > 1'000'000) {
        return std::chrono::microseconds(0);
    }
    return std::chrono::microseconds(micros);
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal";
    }
}

// What a start that could not signal the running instance tells the user; "" when there is
// nothing to say.
std::string signalProblem(SignalResult result, const SingleInstance& instance) {
    switch (result) {
        case SignalResult::ForeignListener:
            return "the socket " + instance.paths().socketFile.string() +
                   " is served by a program of another user; no signal was sent";
        case SignalResult::LockFailed:
            return instance.lockError();
        default:
            return {};
    }
}

}  // namespace

CQuillmarApp::CQuillmarApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}

CQuillmarApp::~CQuillmarApp() = default;

bool CQuillmarApp::becomeRunningInstance(int& exitCode) {
    exitCode = 0;
    InstancePaths paths = defaultInstancePaths();
    if (!paths.folderProblem.empty()) {
        std::cerr << "quillmar: " << paths.folderProblem << '\n';
        exitCode = kExitInstanceProblem;
        return false;
    }
    instance_ = std::make_unique<SingleInstance>(std::move(paths));
    auto endWith = [&](SignalResult result) {
        if (const std::string problem = signalProblem(result, *instance_); !problem.empty()) {
            std::cerr << "quillmar: " << problem << '\n';
            exitCode = kExitInstanceProblem;
        } else if (result == SignalResult::NotListening) {
            // Another instance holds the lock: never a second one beside it.
            std::cerr << "quillmar: the running instance (lock "
                      << instance_->paths().lockFile.string()
                      << ") does not answer; this start ends\n";
        }
        return false;
    };

    state_.autoOpenDone = false;
    for (const InstanceRequest request : commandLine_.requests) {
        if (request == InstanceRequest::Kill) {
            // A running instance is ended and this start ends too; with none (the lock was
            // free, and this process holds it now), start normally.
            const SignalResult result = instance_->signalHolder(killSignal());
            if (result != SignalResult::NoInstance) {
                return endWith(result);
            }
        } else if (request == InstanceRequest::Update) {
            // The running instance opens its firmware update dialog and this start ends; with
            // none, this process runs and opens the dialog once its window exists.
            const SignalResult result =
                instance_->signalHolder(commandSignal(kCommandFirmwareUpdate));
            if (result != SignalResult::NoInstance) {
                return endWith(result);
            }
            openUpdateDialog_ = true;
        } else {
            state_.autoOpenDone = true;
        }
    }
    switch (instance_->tryLock()) {
        case LockResult::Locked:
            return true;
        case LockResult::Failed:
            return endWith(SignalResult::LockFailed);
        case LockResult::Held:
            break;
    }
    // Another instance runs, or is starting: it opens its window and this start ends. Should it
    // end meanwhile, this process takes the lock and runs instead.
    const SignalResult result = instance_->signalHolder(openSignal());
    if (result == SignalResult::NoInstance) {
        return true;
    }
    return endWith(result);
}

void CQuillmarApp::startCompanionProgram() const {
    // Started only when such a program was installed beside us; nothing waits for it.
    const auto& companion = paths_.companionProgram;
    if (::access(companion.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(companion)) {
        QProcess::startDetached(QString::fromStdString(companion.string()), {});
    }
}

std::unique_ptr<HidBackend> CQuillmarApp::makeBackend() const {
    if (commandLine_.simulate) {
        // With its control channel, so quillmar-cli sim can drive it.
        return sim::makeControlledKeyboard(sim::SimOptions{.model = simulatedModel_,
                                                           .stateFile = commandLine_.simulatorState,
                                                           .reportLatency = simulatedLatency()},
                                           "quillmar");
    }
    return makeHidrawBackend();
}

int CQuillmarApp::InitInstance() {
    commandLine_ = parseCommandLine(argumentsAfterProgram(argc_, argv_));
    switch (commandLine_.action) {
        case CommandLineAction::Help:
            std::cout << usageText();
            return 0;
        case CommandLineAction::Version:
            std::cout << versionText();
            return 0;
        case CommandLineAction::UsageError:
            std::cerr << "quillmar: " << commandLine_.error << "\n\n" << usageText();
            return kExitUsage;
        case CommandLineAction::Run:
            break;
    }
    if (commandLine_.simulate) {
        // The simulated keyboard keeps the controller of its state file; a file it can't use is
        // left as it is and the start ends here.
        const sim::SimulatedModelChoice choice =
            sim::chooseSimulatedModel(commandLine_.simulatorState, commandLine_.simulatorModel);
        if (!choice.model) {
            std::cerr << "quillmar: " << choice.error << '\n';
            return kExitSimulatorState;
        }
        simulatedModel_ = *choice.model;
    }
    // Paths and the per-user key. The image and working-copy locks belong to the settings image
    // and the working copy, which the main window owns and frees after its threads are joined.
    paths_ = buildPathTable(programFolder(), executablePath());
    userKey_ = UserRegistryKey::openDefault();

    int exitCode = 0;
    if (!becomeRunningInstance(exitCode)) {
        return exitCode;
    }
    // From here on this process holds the lock. SIGTERM, SIGINT and SIGHUP go through the
    // shutdown below; one that comes during start-up waits in the pipe for the event loop.
    ShutdownSignals shutdownSignals;

    QApplication application(argc_, argv_);
    QApplication::setApplicationName(QStringLiteral("quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar_Orvanta"));
    // The window is hidden most of the time: only shutdown ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every dialog and menu, wherever it is made, in the skin's dark colours.
    const auto icon = paths_.programFolder / "Icons" / (std::to_string(kMainIcon) + ".png");
    applySkinLook(application, readSkinColours(paths_.mainSkin),
                  QString::fromStdString(icon.string()));
    installDialogTitles(application, QStringLiteral("Quillmar"));

    startCompanionProgram();
    backend_ = makeBackend();
    if (commandLine_.traceFile) {
        traceFile_.open(*commandLine_.traceFile, std::ios::app);
        if (!traceFile_.is_open()) {
            std::cerr << "quillmar: cannot open the trace file " << commandLine_.traceFile->string()
                      << "; check that its folder exists and can be written\n";
            return 1;
        }
        tracing_ = std::make_unique<TracingBackend>(*backend_, [this](const std::string& line) {
            std::lock_guard lock(traceMutex_);
            traceFile_ << line << '\n' << std::flush;
        });
    }
    HidBackend& keyboardBackend = tracing_ ? *tracing_ : *backend_;

    {
        // The window thread as the session reaches it: the thread of this object's event loop.
        QObject windowThread;
        QtUiThread ui(windowThread);
        DesktopSessionSetup sessionSetup;
        sessionSetup.programFolder = paths_.programFolder;
        sessionSetup.backend = &keyboardBackend;
        // One program at a time on the keyboard: quillmar-cli takes the same lock. A simulated
        // keyboard is shared only through its state file.
        if (!commandLine_.simulate || commandLine_.simulatorState) {
            sessionSetup.keyboardLockFile = keyboardLockFile(userRuntimeFolder());
        }
        DesktopSession session(state_, ui, std::move(sessionSetup));
        MainWindowSetup setup;
        setup.paths = paths_;
        // The simulated keyboard comes back from its boot mode once the update program has
        // ended, as a real keyboard restarts after its boot loader.
        std::unique_ptr<WatchedProgramLauncher> simulatedUpdate;
        if (auto* simulated = dynamic_cast<sim::SimulatedKeyboard*>(backend_.get());
            simulated != nullptr) {
            simulatedUpdate = std::make_unique<WatchedProgramLauncher>([simulated] {
                uiTrace("update program ended");
                simulated->restartAfterUpdate();
            });
            setup.updateLauncher = simulatedUpdate.get();
        }
        setup.namedEvents = !environmentSwitchOff("QUILLMAR_NAMED_EVENTS");
        setup.sessionWatch = !environmentSwitchOff("QUILLMAR_SESSION_WATCH");
        CQuillmarDlg window(session, std::move(setup));
        window.setEndHandler([] { QApplication::exit(0); });
        // The D-Bus service: one more view of the session, made with the window's controller and
        // gone before it.
        std::unique_ptr<WindowServiceHost> serviceHost;
        std::unique_ptr<KeyboardService> service;
        std::unique_ptr<KeyboardBusObject> busObject;
        // The keyboard's profile follows the focused application (the per-user rules file).
        std::unique_ptr<FocusFollowing> following;
        installApplicationProfilesDialog(window, [&following]() -> RunningApplications* {
            return following ? &following->running() : nullptr;
        });
        window.setControllerReady([&](MainWindowController& controller) {
            if (!environmentSwitchOff("QUILLMAR_FOLLOW_FOCUS")) {
                following =
                    std::make_unique<FocusFollowing>(controller.focus(), applicationProfilesFile());
                following->start();
            }
            serviceHost = std::make_unique<WindowServiceHost>(controller);
            service = std::make_unique<KeyboardService>(session, *serviceHost);
            if (environmentSwitchOff("QUILLMAR_DBUS_SERVICE")) {
                return;
            }
            busObject =
                std::make_unique<KeyboardBusObject>(*service, QDBusConnection::sessionBus());
            if (QString error; !busObject->publish(error)) {
                std::cerr << "quillmar: the D-Bus service is not offered: " << error.toStdString()
                          << "; quillmar-cli opens the keyboard itself\n";
                busObject.reset();
            }
        });
        window.setInstanceRelease([this] { instance_->release(); });
        const bool listening = instance_->listen([&window](const InstanceSignal& signal) {
            if (signal.message == kCommandMessage) {
                // Posted: the sender has its answer before a dialog's modal run begins.
                window.postCommand(static_cast<int>(signal.wParam));
            } else if (signal == openSignal()) {
                window.open();
            } else if (signal == killSignal()) {
                window.shutdown();
            } else if (signal == keyboardChangedSignal()) {
                uiTrace("keyboard changed by another program");
                if (window.hasController() && !window.isShutDown()) {
                    window.controller().keyboardChangedElsewhere();
                }
            }
        });
        if (!listening) {
            std::cerr << "quillmar: cannot listen on " << instance_->paths().socketFile.string()
                      << "; a second start will not reach this one\n";
        }
        // A signal ends the program as KILL from a second start does, as long as the window
        // exists.
        shutdownSignals.watch([&window](int signal) {
            uiTrace(std::string("signal ") + signalName(signal));
            window.shutdown();
        });
        struct StopWatching {
            ShutdownSignals& router;
            ~StopWatching() { router.stopWatching(); }
        } stopWatching{shutdownSignals};
        if (!window.OnInitDialog()) {
            return kExitSkinMissing;
        }
        // A keyboard we may not open is worth a line on standard error at once, not only when
        // the user asks for the window.
        QTimer::singleShot(0, &window, [this] { reportKeyboardAccessProblem(backend_.get()); });
        if (openUpdateDialog_) {
            window.postCommand(kCommandFirmwareUpdate);
        }
        if (!window.isShutDown()) {
            QApplication::exec();
        }
        window.shutdown();
    }
    // The window and every thread are gone: the backend goes last.
    instance_.reset();
    tracing_.reset();
    backend_.reset();
    return 0;
}

}  // namespace quillmar
