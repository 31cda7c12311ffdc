#include "app/quillmar_app.h"

#include <unistd.h>
#include <QApplication>
#include <QProcess>
#include <QRegion>

#include "device/hid/hidraw_backend.h"
#include "mainwin/quillmar_dlg.h"
#include "mainwin/ui_trace.h"
#include "shell/app_profile_store.h"
#include "shell/program_folder.h"
#include "sim/simulated_keyboard.h"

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

}  // namespace

CQuillmarApp::CQuillmarApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}

CQuillmarApp::~CQuillmarApp() = default;

bool CQuillmarApp::becomeRunningInstance(int& exitCode) {
    const InstancePaths paths = defaultInstancePaths();
    state_.autoOpenDone = false;
    for (const InstanceRequest request : commandLine_.requests) {
        if (request == InstanceRequest::Kill) {
            // A running instance is ended and this start ends too; with none, start normally.
            if (signalRunningInstance(paths, killSignal()) != SignalResult::NoInstance) {
                exitCode = 0;
                return false;
            }
        } else {
            state_.autoOpenDone = true;
        }
    }
    instance_ = std::make_unique<SingleInstance>(paths);
    if (!instance_->tryLock()) {
        if (signalRunningInstance(paths, openSignal()) != SignalResult::NoInstance) {
            exitCode = 0;
            return false;
        }
        // The lock's holder does not listen: its socket is stale, so this start takes over.
    }
    return true;
}

void CQuillmarApp::startCompanionProgram() const {
    // Started only when such a program was installed beside us; nothing waits for it.
    const auto& companion = paths_.companionProgram;
    if (::access(companion.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(companion)) {
        QProcess::startDetached(QString::fromStdString(companion.string()), {});
    }
}

int CQuillmarApp::InitInstance() {
    commandLine_ = parseCommandLine(argumentsAfterProgram(argc_, argv_));
    // Paths and the per-user key. The image and working-copy locks belong to the settings image
    // and the working copy, which the main window owns and frees after its threads are joined.
    paths_ = buildPathTable(programFolder(), executablePath());
    userKey_ = UserRegistryKey::openDefault();

    int exitCode = 0;
    if (!becomeRunningInstance(exitCode)) {
        return exitCode;
    }

    QApplication application(argc_, argv_);
    QApplication::setApplicationName(QStringLiteral("quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar_Orvanta"));
    // The window is hidden most of the time: only shutdown ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    startCompanionProgram();
    if (commandLine_.simulate) {
        backend_ = std::make_unique<sim::SimulatedKeyboard>(
            sim::SimOptions{.stateFile = commandLine_.simulatorState});
    } else {
        backend_ = makeHidrawBackend();
    }

    {
        MainWindowSetup setup;
        setup.paths = paths_;
        setup.backend = backend_.get();
        setup.namedEvents = !environmentSwitchOff("QUILLMAR_NAMED_EVENTS");
        setup.sessionWatch = !environmentSwitchOff("QUILLMAR_SESSION_WATCH");
        CQuillmarDlg window(state_, std::move(setup));
        window.setEndHandler([] { QApplication::exit(0); });
        window.setInstanceRelease([this] {
            if (instance_) {
                instance_->release();
            }
        });
        instance_->listen([&window](const InstanceSignal& signal) {
            if (signal.message == kCommandMessage) {
                window.onCommand(static_cast<int>(signal.wParam));
            } else {
                window.onMainMessage(signal.message, signal.wParam, 0);
            }
        });
        if (!window.OnInitDialog()) {
            return kExitSkinMissing;
        }
        QApplication::exec();
        window.shutdown();
    }
    // The window and every thread are gone: the backend goes last.
    instance_.reset();
    backend_.reset();
    return 0;
}

}  // namespace quillmar
