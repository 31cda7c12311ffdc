// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/firmware_update/program_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace quillmar {

namespace {

// What failed in the child, sent back with its errno.
enum ChildStep : int { kStepChdir = 1, kStepFork = 2, kStepExec = 3 };

struct ChildFailure {
    int step = 0;
    int error = 0;
};

// Between fork and execve only async-signal-safe calls are made: this process has other threads.
[[noreturn]] void failInChild(int pipeFd, int step) {
    const ChildFailure failure{step, errno};
    const ssize_t ignored = ::write(pipeFd, &failure, sizeof failure);
    static_cast<void>(ignored);
    ::_exit(127);
}

[[noreturn]] void runIntermediateChild(int pipeFd, const char* program, const char* folder) {
    ::setsid();  // the update program gets its own session: no signals from our terminal
    if (::chdir(folder) != 0) {
        failInChild(pipeFd, kStepChdir);
    }
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
        failInChild(pipeFd, kStepFork);
    }
    if (grandchild > 0) {
        ::_exit(0);  // the program is handed to init; our waitpid reaps this process only
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaults, nullptr);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    ::execve(program, argv, environ);
    failInChild(pipeFd, kStepExec);
}

std::string describe(const ChildFailure& failure, const LaunchRequest& request) {
    const std::string error = std::strerror(failure.error);
    switch (failure.step) {
        case kStepChdir:
            return "cannot enter the folder " + request.workingDirectory.string() + ": " + error;
        case kStepFork:
            return "cannot create a process: " + error;
        default:
            return request.program.string() + ": " + error;
    }
}

}  // namespace

LaunchResult PosixProgramLauncher::startDetached(const LaunchRequest& request) {
    if (!request.program.is_absolute()) {
        return {false, "the program path is not absolute: " + request.program.string()};
    }
    const std::string program = request.program.string();
    const std::string folder = request.workingDirectory.string();

    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        return {false, std::string("cannot create a pipe: ") + std::strerror(errno)};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return {false, std::string("cannot create a process: ") + std::strerror(error)};
    }
    if (child == 0) {
        ::close(fds[0]);
        runIntermediateChild(fds[1], program.c_str(), folder.c_str());
    }
    ::close(fds[1]);

    // End of file once execve succeeded (the pipe closes on exec) and the middle process ended.
    ChildFailure failure;
    std::size_t got = 0;
    while (got < sizeof failure) {
        const ssize_t n =
            ::read(fds[0], reinterpret_cast<char*>(&failure) + got, sizeof failure - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fds[0]);
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (got == sizeof failure) {
        return {false, describe(failure, request)};
    }
    // With SIGCHLD ignored the middle process is reaped by the system (ECHILD): nothing to check.
    const bool middleFailed = waited == child && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    if (got != 0 || middleFailed) {
        return {false, "the program's start could not be confirmed"};
    }
    return {true, {}};
}

}  // namespace quillmar
