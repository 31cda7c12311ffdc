// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program learns which application has the focus, and which applications run: what
// the "Application profiles" dialog offers and says depends on it.
#pragma once

#include <string>
#include <vector>

namespace quillmar {

enum class FocusSource {
    X11,            // the window manager's _NET_ACTIVE_WINDOW, followed by the program itself
    DesktopScript,  // Wayland: only what a desktop script reports over D-Bus
    None,           // no display at all
};

// The applications with a window now, by the names a rule takes (the window class on X11),
// each once, sorted; empty where the desktop does not tell (Wayland).
class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    virtual std::vector<std::string> list() = 0;
};

}  // namespace quillmar
