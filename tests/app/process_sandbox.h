// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Real `quillmar` processes for the process tests, each in a sandbox of its own: HOME and every
// XDG folder in a fresh temporary folder (never the user's), English texts, the offscreen
// platform, and the program's trace on standard error so a test can follow it.
#pragma once

#include <sys/types.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>

#include "qt/kit/single_instance.h"

namespace quillmar::testing {

// A user id and group id to run a program as (tests that need another user than root).
struct RunAs {
    uid_t uid;
    gid_t gid;
};

// The unprivileged account tests switch to when they run as root ("nobody").
inline constexpr RunAs kNobody{65534, 65534};

class ProcessSandbox {
public:
    ProcessSandbox();
    ~ProcessSandbox();
    ProcessSandbox(const ProcessSandbox&) = delete;
    ProcessSandbox& operator=(const ProcessSandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path runtimeDir() const { return root_ / "runtime"; }
    std::filesystem::path tempDir() const { return root_ / "tmp"; }

    // The environment of a program in this sandbox.
    QProcessEnvironment environment() const;
    // Where the program's lock and socket are (in the sandbox's runtime folder).
    InstancePaths instancePaths() const;
    // Hands every folder of the sandbox to another user (root only).
    void giveTo(const RunAs& user) const;

private:
    std::filesystem::path root_;
};

class Program {
public:
    struct Options {
        QProcessEnvironment extraEnvironment;
        // Variables removed from the sandbox's environment.
        QStringList unset;
        std::optional<RunAs> runAs;
    };

    Program(const ProcessSandbox& sandbox, QStringList arguments);
    Program(const ProcessSandbox& sandbox, QStringList arguments, const Options& options);
    ~Program();  // kills a program still running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits (bounded) for a trace line or text on standard error; false when the program ended
    // or the time ran out first.
    bool waitFor(const QString& text);
    // Waits (bounded) for the end; the exit code, or -1 when it did not end in time or crashed.
    int finish();
    bool running() const;
    qint64 pid() const;
    void sendSignal(int signal);
    QString errors();
    QString output();
    // How often `text` occurs on standard error so far.
    int count(const QString& text);

private:
    QProcess process_;
    QByteArray errors_;
    QByteArray output_;
};

// Generous bound of every wait on a program.
inline constexpr int kProcessWaitMs = 30000;

}  // namespace quillmar::testing
