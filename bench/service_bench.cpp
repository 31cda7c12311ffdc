// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One report-rate change made from the main window's buttons, and the same change made through
// the D-Bus service (SetReportRate on the session bus, answered when the keyboard has taken it
// and the properties are read again), on the same program objects: the window's controller and
// the service over one desktop session, its worker and a simulated keyboard at 1 ms per report,
// the Qt event loop as the window thread. The ratio of the two is what a script pays over a click.
// Run inside dbus-run-session (a private bus):
//   dbus-run-session -- ./build/release/bench/service_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <chrono>
#include <filesystem>

#include "bench/window_doubles.h"
#include "desktop/keyboard_service/keyboard_service.h"
#include "desktop/keyboard_service/service_names.h"
#include "desktop/main_window/main_window_controller.h"
#include "desktop/main_window/window_service_host.h"
#include "device/direct_keyboard_access.h"
#include "device/hid_device.h"
#include "qt/dbus_service/keyboard_bus_object.h"
#include "qt/kit/qt_ui_thread.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace quillmar;

std::filesystem::path benchHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-service-bench-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    const std::filesystem::path home = made != nullptr ? made : pattern;
    std::filesystem::create_directories(home / "program" / "Skins");
    std::filesystem::create_directories(home / "user");
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    return home;
}

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct Program {
    Program()
        : home(benchHome()),
          keyboard(sim::SimOptions{.model = kModel505B}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection),
          access(commands, connection),
          profiles(access),
          ui(windowThread),
          session(app, ui, sessionSetup()),
          controller(session,
                     MainWindowViews{view,
                                     panelView,
                                     prompter,
                                     AppProfileStore(home / "config"),
                                     {home / "user" / "ucfg.ini", home / "user" / "UserDengColor_",
                                      home / "program" / "Skins" / "UserDengColor_"}}),
          host(controller),
          service(session, host),
          busObject(service, QDBusConnection::sessionBus()),
          client(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("bench-client"))) {
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        access.readConnectInfo();
        QString error;
        published = busObject.publish(error);
        session.start();
        controller.keyboardAttached();
        service.keyboardAttached();
        settle();
        keyboard.setReportLatency(std::chrono::microseconds(1000));
    }
    ~Program() { session.shutDown(); }
    DesktopSessionSetup sessionSetup() {
        DesktopSessionSetup setup;
        setup.programFolder = home / "program";
        setup.keyboard = &profiles;
        return setup;
    }
    // Every job and its completion, then the reads the service queued after them.
    void settle() {
        while (controller.worker().busy()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    int rateOnKeyboard() { return keyboard.memory().parameters[32 * 0 + 15]; }

    std::filesystem::path home;
    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
    DirectKeyboardAccess access;
    DirectKeyboard profiles;
    QObject windowThread;
    QtUiThread ui;
    AppState app;
    NoView view;
    NoPanelView panelView;
    NoPrompter prompter;
    DesktopSession session;
    MainWindowController controller;
    WindowServiceHost host;
    KeyboardService service;
    KeyboardBusObject busObject;
    QDBusConnection client;
    bool published = false;
};

// The report-rate button: the window's job writes the rate; timed until every job has ended
// (the service's read after it included, as in the program).
void BM_ReportRateFromTheWindow(benchmark::State& state) {
    Program program;
    int rate = 1;
    for (auto _ : state) {
        rate = rate == 1 ? 2 : 1;
        program.controller.onReportRate(rate);
        program.settle();
        if (program.rateOnKeyboard() != rate) {
            state.SkipWithError("the keyboard did not get the rate");
            break;
        }
    }
}
BENCHMARK(BM_ReportRateFromTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// SetReportRate over the session bus, from the call to its answer.
void BM_ReportRateOverDBus(benchmark::State& state) {
    Program program;
    if (!program.published || !program.client.isConnected()) {
        state.SkipWithError("no session bus: run inside dbus-run-session");
        return;
    }
    int rate = 1;
    for (auto _ : state) {
        rate = rate == 1 ? 2 : 1;
        QDBusMessage call =
            QDBusMessage::createMethodCall(qt(kServiceBusName), qt(kServiceObjectPath),
                                           qt(kServiceInterface), QStringLiteral("SetReportRate"));
        call << rate;
        QDBusPendingCall pending = program.client.asyncCall(call, 60000);
        // A loop of its own: Qt D-Bus delivers replies to a running event loop.
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!pending.isFinished()) {
            loop.exec();
        }
        if (pending.isError() || program.rateOnKeyboard() != rate) {
            state.SkipWithError("SetReportRate failed");
            break;
        }
    }
    program.settle();
}
BENCHMARK(BM_ReportRateOverDBus)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
