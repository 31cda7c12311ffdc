// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The update program started as QtProgramLauncher starts it (absolute path, no shell, no
// arguments, its own folder), but watched: when it ends, `programEnded` runs on the window
// thread. The desktop program uses it with the simulated keyboard, which then leaves its boot
// mode as a real keyboard does when its boot loader is done, so an update can be tried from
// start to end without the hardware. The program is our child: ending Quillmar ends it too.
#pragma once

#include <QObject>
#include <functional>

#include "desktop/firmware_update/program_launcher.h"

namespace quillmar {

class WatchedProgramLauncher final : public QObject, public ProgramLauncher {
public:
    explicit WatchedProgramLauncher(std::function<void()> programEnded);

    LaunchResult startDetached(const LaunchRequest& request) override;

private:
    std::function<void()> programEnded_;
};

}  // namespace quillmar
