// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/app/process_sandbox.h"

#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "tests/qt/support/ui_test_support.h"

namespace quillmar::testing {
namespace {

// Creates a unique folder under the system temp directory: mkdtemp replaces the trailing XXXXXX of
// the pattern in place, so the string passed in becomes the folder's path. Returns an empty path
// if creation fails.
std::filesystem::path makeRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-proc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

// Each program started in this sandbox gets its own HOME, XDG and TMPDIR folders under root_. The
// registry.ini written here fixes the language, so the texts tests wait for are in English.
ProcessSandbox::ProcessSandbox() : root_(makeRoot()) {
    for (const char* name : {"home", "config", "data", "cache", "runtime", "tmp"}) {
        std::filesystem::create_directories(root_ / name);
    }
    // Replaces the runtime folder's permissions with owner-only access (0700). The lock file and
    // socket from instancePaths() live in this folder.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    // English texts, whatever the machine's locale.
    writeFile(root_ / "config" / "Tarnel TK7400QX" / "registry.ini",
              "[Values]\ndwLanguageId=dword:00000409\n");
}

// Uses the error_code overload so a removal that fails does not throw from the destructor.
ProcessSandbox::~ProcessSandbox() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

// Starts from the test process's environment and overrides the sandbox variables. Named events and
// the session watch default to off here; Program inserts Options.extraEnvironment after this call,
// so a test can turn them back on.
QProcessEnvironment ProcessSandbox::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), q(root_ / "home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), q(root_ / "config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), q(root_ / "data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), q(root_ / "cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), q(root_ / "runtime"));
    env.insert(QStringLiteral("TMPDIR"), q(root_ / "tmp"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLMAR_UI_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUILLMAR_NAMED_EVENTS"), QStringLiteral("0"));
    env.insert(QStringLiteral("QUILLMAR_SESSION_WATCH"), QStringLiteral("0"));
    return env;
}

// Builds only the paths a test checks. userId is the test process's effective uid, not that of any
// user set by giveTo.
InstancePaths ProcessSandbox::instancePaths() const {
    InstancePaths paths;
    paths.lockFile = root_ / "runtime" / "RQ40P17C-TK7400QX.lock";
    paths.socketFile = root_ / "runtime" / "RQ40P17C-TK7400QX.socket";
    paths.userId = ::geteuid();
    return paths;
}

// Changes the owner of root_ first, then every entry beneath it. lchown changes a symlink itself
// rather than its target. The results are ignored, and the variable only silences unused-result
// warnings.
void ProcessSandbox::giveTo(const RunAs& user) const {
    // The folders only: the program makes what it needs inside them.
    [[maybe_unused]] int ignored = ::chown(root_.c_str(), user.uid, user.gid);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        ignored = ::lchown(entry.path().c_str(), user.uid, user.gid);
    }
}

Program::Program(const ProcessSandbox& sandbox, QStringList arguments)
    : Program(sandbox, std::move(arguments), Options{}) {}

// Settings apply in order: sandbox environment, then the extra variables overwrite it, then unset
// removes names. A name in both extraEnvironment and unset therefore ends up absent.
Program::Program(const ProcessSandbox& sandbox, QStringList arguments, const Options& options) {
    QProcessEnvironment env = sandbox.environment();
    for (const QString& key : options.extraEnvironment.keys()) {
        env.insert(key, options.extraEnvironment.value(key));
    }
    for (const QString& key : options.unset) {
        env.remove(key);
    }
    process_.setProcessEnvironment(env);
    process_.setProgram(QStringLiteral(QUILLMAR_APP_PATH));
    process_.setArguments(arguments);
    if (options.runAs) {
        const RunAs user = *options.runAs;
        // In the child, the order matters: setgroups and setgid need privileges that setuid gives
        // up, so they run first. A failed switch exits with 126, which finish() reports as the
        // exit code.
        process_.setChildProcessModifier([user] {
            // Runs in the child between fork and exec: plain system calls only.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 ||
                ::setuid(user.uid) != 0) {
                ::_exit(126);
            }
        });
    }
    process_.start();
}

Program::~Program() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kProcessWaitMs);
    }
}

// readAllStandardError drains QProcess's buffer, so each chunk is appended to errors_ and the
// search covers everything read so far. A line split across reads, such as "tray ic" then "on
// 141", is still found. The final read catches text written just before the program exited.
bool Program::waitFor(const QString& text) {
    const QByteArray wanted = text.toUtf8();
    waitUntil(
        [&] {
            errors_ += process_.readAllStandardError();
            return errors_.contains(wanted) || process_.state() == QProcess::NotRunning;
        },
        kProcessWaitMs);
    errors_ += process_.readAllStandardError();
    return errors_.contains(wanted);
}

// Returns -1 on timeout or on a crash exit. A SIGKILL produces a crash exit, so a killed run
// reports -1.
int Program::finish() {
    // Events go on meanwhile: the test process may be the instance this program talks to.
    waitUntil([&] { return process_.state() == QProcess::NotRunning; }, kProcessWaitMs);
    if (process_.state() != QProcess::NotRunning || process_.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    errors_ += process_.readAllStandardError();
    output_ += process_.readAllStandardOutput();
    return process_.exitCode();
}

bool Program::running() const {
    return process_.state() != QProcess::NotRunning;
}

qint64 Program::pid() const {
    return process_.processId();
}

void Program::sendSignal(int signal) {
    // processId() is 0 once no process is running, so no signal is sent then.
    if (const qint64 id = process_.processId(); id > 0) {
        ::kill(static_cast<pid_t>(id), signal);
    }
}

QString Program::errors() {
    errors_ += process_.readAllStandardError();
    return QString::fromUtf8(errors_);
}

QString Program::output() {
    output_ += process_.readAllStandardOutput();
    return QString::fromUtf8(output_);
}

// Counts occurrences in all of standard error gathered so far, after first draining any new
// output.
int Program::count(const QString& text) {
    return static_cast<int>(errors().count(text));
}

}  // namespace quillmar::testing
