// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the program makes it, for the window tests: a desktop session on a HID
// layer (none: no keyboard link) with the window thread as its UiThread, and the window over it.
// The session is a base that comes before the window, so it is made first and goes last.
#pragma once

#include <QObject>
#include <memory>

#include "desktop/session/desktop_session.h"
#include "qt/kit/qt_ui_thread.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar::testing {

class SessionOfTheWindow {
protected:
    SessionOfTheWindow(AppState& state, HidBackend* backend, const MainWindowSetup& setup)
        : ui_(thread_), heldSession_(state, ui_, sessionSetup(backend, setup)) {}

    static DesktopSessionSetup sessionSetup(HidBackend* backend, const MainWindowSetup& setup) {
        DesktopSessionSetup s;
        s.programFolder = setup.paths.programFolder;
        s.backend = backend;
        // The simulated keyboard answers at once, but a loaded machine may hold a thread for
        // longer than the keyboard's read timeout: the tests wait longer for a reply.
        s.timings.transport.readMs = 3000;
        return s;
    }

    QObject thread_;
    QtUiThread ui_;
    DesktopSession heldSession_;
};

class TestMainWindow : private SessionOfTheWindow, public CQuillmarDlg {
public:
    TestMainWindow(AppState& state, HidBackend* backend, MainWindowSetup setup)
        : SessionOfTheWindow(state, backend, setup), CQuillmarDlg(heldSession_, std::move(setup)) {}
};

inline std::unique_ptr<CQuillmarDlg> makeTestMainWindow(AppState& state, HidBackend* backend,
                                                        MainWindowSetup setup) {
    return std::make_unique<TestMainWindow>(state, backend, std::move(setup));
}

}  // namespace quillmar::testing
