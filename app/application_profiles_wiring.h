// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The "Application profiles" dialog as the program makes it: the user's rules file, where the
// program learns of the focused application (from the Qt platform it runs on), and which
// applications run, for Add. The one place that decides these for the window.
#pragma once

#include <QString>
#include <functional>

#include "desktop/app_profiles/focus_source.h"

namespace quillmar {

class CQuillmarDlg;

// "xcb": X11; "wayland" (and "wayland-egl" ...): a desktop script; anything else (offscreen,
// minimal, eglfs, vnc ...): none.
FocusSource focusSourceOfPlatform(const QString& platformName);

// Sets the window's factory of the dialog (Button Menu 1139, "Application profiles...");
// `running` gives the running applications when the dialog opens (none: Add offers none).
void installApplicationProfilesDialog(CQuillmarDlg& window,
                                      std::function<RunningApplications*()> running);

}  // namespace quillmar
