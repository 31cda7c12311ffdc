// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The update program started with QProcess: by its absolute path, without a shell and without
// arguments, in its own folder, detached (it outlives us and is never waited for). Our own current
// directory is never changed.
#pragma once

#include "desktop/firmware_update/program_launcher.h"

namespace quillmar {

class QtProgramLauncher final : public ProgramLauncher {
public:
    LaunchResult startDetached(const LaunchRequest& request) override;
};

}  // namespace quillmar
