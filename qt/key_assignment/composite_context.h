// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog needs of the program around it: what it works on (a snapshot of
// the key's record, the macro list and the active profile), where its choices go (a commit the
// main window's controller installs), the dialog runner that keeps the picture sheets, the skin,
// the help page and where the clicked button is. The main window fills it in
// (qt/main_window/quillmar_dlg_composite.cpp); tests fill it in with their own pieces.
#pragma once

#include <QRect>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "desktop/key_assignment/key_assignment_apply.h"
#include "desktop/key_assignment/key_assignment_snapshot.h"

namespace quillmar {

class DialogRunner;

struct CompositeDialogContext {
    // The key's record, the macro list and the active profile when the dialog opens.
    KeyAssignmentSnapshot snapshot;
    // Apply and OK hand the user's choice back: the snapshot after it was installed, nothing when
    // it was refused.
    std::function<std::optional<KeyAssignmentSnapshot>(KeyAssignmentCommit)> commit;
    // Keeps the sheets of the dialog class for the whole run.
    DialogRunner& runner;
    // "Skins/Composite.ini"; the sheets are read from the program folder's "Skins".
    std::filesystem::path skinFile;
    std::filesystem::path programFolder;
    // The clicked button on the screen; nothing when it can't be found (the dialog is centred).
    std::function<std::optional<QRect>(int controlId)> buttonOnScreen;
    // F1: the program's help page.
    std::function<void()> openHelp;
    // The milliseconds of a monotonic clock; empty: a QElapsedTimer started when the dialog opens.
    // Tests give their own clock so recorded delays are exact.
    std::function<std::uint64_t()> clock;
};

}  // namespace quillmar
