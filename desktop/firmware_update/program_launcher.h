// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting an outside program (the firmware update program) by its absolute path: no shell, no
// arguments, its own folder as working directory, detached from this process. Our own current
// directory is never changed.
//
// The desktop program implements ProgramLauncher with QProcess::startDetached; the POSIX launcher
// below does the same without Qt (tests, tools).
#pragma once

#include <filesystem>
#include <string>

namespace quillmar {

struct LaunchRequest {
    std::filesystem::path program;           // absolute
    std::filesystem::path workingDirectory;  // the program's folder
    bool operator==(const LaunchRequest&) const = default;
};

struct LaunchResult {
    bool started = false;
    std::string reason;  // why it did not start (the system's error text); empty when it started
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the program without waiting for it. `started` is true once the program runs (its
    // image was loaded), not when it ends.
    virtual LaunchResult startDetached(const LaunchRequest& request) = 0;
};

// fork, a new session and a second fork so the program is not our child (it is never waited
// for and leaves no zombie), chdir to the working directory in the child, then execve with the
// program's path as its only argv entry and our environment. A failure of chdir or execve comes
// back through a close-on-exec pipe with its errno.
class PosixProgramLauncher final : public ProgramLauncher {
public:
    LaunchResult startDetached(const LaunchRequest& request) override;
};

}  // namespace quillmar
