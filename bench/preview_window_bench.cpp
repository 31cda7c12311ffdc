// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole lighting preview tick of the main window on the offscreen platform: timer 1052's
// handler (the engine's frame, the key frames whose colour changed) and the repaint it causes,
// per effect. The real window runs this every 50 ms while the lighting is on and it is shown.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/main_window_ids.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/support/test_main_window.h"

namespace {

using namespace quillmar;

QApplication& application() {
    static int argc = 1;
    static char name[] = "preview_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-preview-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        const std::filesystem::path home = made != nullptr ? made : "/tmp";
        for (const char* folder : {"config", "data", "runtime"}) {
            std::filesystem::create_directories(home / folder);
        }
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        overrideLanguage(kLanguageEnglish);
        return new QApplication(argc, argv);
    }();
    return *app;
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The window open on the simulated keyboard with the lighting on and the effect chosen; the
// preview timer is stopped so that the bench drives the ticks.
struct PreviewWindow {
    explicit PreviewWindow(int effect) : keyboard(sim::SimOptions{kModel505B}) {
        application();
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        MainWindowSetup setup;
        setup.paths = buildPathTable(QUILLMAR_BENCH_DATA_DIR, "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window = quillmar::testing::makeTestMainWindow(app, &keyboard, std::move(setup));
        ok = window->OnInitDialog() &&
             waitUntil([this] { return !window->lighting().view().effectCodes.empty(); });
        window->onCommand(kCommandOpen);
        ok = ok && waitUntil([this] { return !window->controller().worker().busy(); });
        if (!window->lighting().lightingOn()) {
            window->lighting().onSwitchClicked();
        }
        ok = ok && waitUntil([this] {
                 return window->lighting().lightingOn() && !window->controller().worker().busy();
             });
        const std::vector<std::uint8_t> codes = window->lighting().view().effectCodes;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == effect) {
                window->controlAs<QComboBox>(lighting_id::kEffectList)
                    ->setCurrentIndex(static_cast<int>(i));
            }
        }
        ok = ok && waitUntil([this] { return !window->controller().worker().busy(); });
        window->killWindowTimer(kTimerPreview);
        QApplication::processEvents();
    }
    ~PreviewWindow() {
        window.reset();
        QApplication::processEvents();
    }

    AppState app;
    sim::SimulatedKeyboard keyboard;
    std::unique_ptr<CQuillmarDlg> window;
    bool ok = false;
};

void BM_PreviewTickWithRepaint(benchmark::State& state) {
    PreviewWindow preview(static_cast<int>(state.range(0)));
    if (!preview.ok) {
        state.SkipWithError("the window did not come up with the lighting on");
        return;
    }
    for (auto _ : state) {
        preview.window->onTimer(kTimerPreview);
        // The key frames' updates are painted (offscreen backing store) and flushed.
        QApplication::processEvents();
    }
    // At 20 ticks a second, a tick of t microseconds costs t / 500 per cent of one core.
}
BENCHMARK(BM_PreviewTickWithRepaint)
    ->ArgName("effect")
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->Arg(9)
    ->Arg(10)
    ->Arg(14)
    ->Arg(15)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
