// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-test-env: runs one command in the sandboxed test environment of the GoogleTest
// binaries (test_sandbox.h) and checks its exit code. ctest runs the tests that are plain
// commands (the command-line tool, fuzz replays, the screenshot test) through it.
//
//   quillmar-test-env [--exit-code N] [--skip-code S] [--timeout SECONDS] [--data FOLDER]
//                     -- PROGRAM [ARGS...]
//
// Exit code 0 when PROGRAM ended with N (0 unless given), S when it ended with S (it found
// something it needs missing and skipped its test; ctest's SKIP_RETURN_CODE), 1 otherwise; a
// line starting "quillmar-test-env: FAILED" says why. PROGRAM and everything it starts run in their
// own process group, killed when PROGRAM outlives the timeout (300 s unless given). What PROGRAM
// leaves running when it ends (an X server still shutting down) is asked to end and waited for, so
// that it can clean up after itself, and killed if it does not end within 10 s.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/process_wait.h"
#include "tests/support/test_sandbox.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: quillmar-test-env [--exit-code N] [--skip-code S] [--timeout SECONDS]\n"
                 "                         [--data FOLDER] -- PROGRAM [ARGS...]\n"
                 "Runs PROGRAM with HOME and the XDG folders in a fresh temporary folder, an\n"
                 "English locale, the offscreen Qt platform and the source tree's data folder;\n"
                 "succeeds when PROGRAM ends with exit code N (0 unless given); passes S on.\n");
}

// Waits until this process has no child left, at most `bound`; false when some remain. SIGCHLD is
// blocked, so its arrival ends sigtimedwait.
bool reapChildren(std::chrono::milliseconds bound) {
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(-1, &status, WNOHANG)) > 0) {
        }
        if (done < 0 && errno == ECHILD) {
            return true;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds(0)) {
            return false;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec wait{static_cast<time_t>(seconds.count()),
                            static_cast<long>((left - seconds).count())};
        ::sigtimedwait(&childEnded, nullptr, &wait);
    }
}

// Ends what the command left running in its process group (and what was handed to this process
// when its parent ended): asked first, killed after 10 s.
void endWhatIsLeft(pid_t group) {
    ::kill(-group, SIGTERM);
    if (!reapChildren(std::chrono::seconds(10))) {
        ::kill(-group, SIGKILL);
        reapChildren(std::chrono::seconds(10));
    }
}

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    long expected = 0;
    long skipCode = -1;
    long timeoutSeconds = 300;
    quillmar::testing::SandboxSetup setup = quillmar::testing::sourceTreeSetup();
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--help") {
            usage();
            return 0;
        }
        const bool hasValue = first + 1 < argc;
        if (arg == "--exit-code" && hasValue && number(argv[first + 1], expected)) {
            ++first;
        } else if (arg == "--skip-code" && hasValue && number(argv[first + 1], skipCode)) {
            ++first;
        } else if (arg == "--timeout" && hasValue && number(argv[first + 1], timeoutSeconds)) {
            ++first;
        } else if (arg == "--data" && hasValue) {
            setup.dataFolder = argv[++first];
        } else {
            usage();
            return 2;
        }
    }
    if (first >= argc) {
        usage();
        return 2;
    }

    const quillmar::testing::TestSandbox sandbox(setup);
    if (!sandbox.ready()) {
        std::printf("quillmar-test-env: FAILED: cannot make a temporary folder\n");
        return 1;
    }
    // Processes the command starts stay below this one even when their parent ends.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    sigset_t childEnded;
    sigset_t previous;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &childEnded, &previous);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::printf("quillmar-test-env: FAILED: cannot start %s\n", argv[first]);
        return 1;
    }
    if (pid == 0) {
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        ::setpgid(0, 0);
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "quillmar-test-env: cannot run %s: %s\n", argv[first],
                     std::strerror(errno));
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    const quillmar::testing::ProcessEnd end =
        quillmar::testing::waitForProcess(pid, std::chrono::seconds(timeoutSeconds));
    endWhatIsLeft(pid);
    if (end.timedOut) {
        std::printf("quillmar-test-env: FAILED: %s still ran after %ld s and was killed\n",
                    argv[first], timeoutSeconds);
        return 1;
    }
    if (!end.exited) {
        std::printf("quillmar-test-env: FAILED: %s ended by signal %d\n", argv[first], end.signal);
        return 1;
    }
    if (end.exitCode == skipCode && skipCode != expected) {
        std::printf("quillmar-test-env: %s skipped its test (exit code %d)\n", argv[first],
                    end.exitCode);
        return end.exitCode;
    }
    if (end.exitCode != expected) {
        std::printf("quillmar-test-env: FAILED: %s ended with exit code %d, expected %ld\n",
                    argv[first], end.exitCode, expected);
        return 1;
    }
    std::printf("quillmar-test-env: %s ended with exit code %d as expected\n", argv[first],
                end.exitCode);
    return 0;
}
