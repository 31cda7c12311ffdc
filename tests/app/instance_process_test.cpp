// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The single instance, seen from outside: real `quillmar` processes on the offscreen platform,
// each test in a sandbox of its own, talking over the private socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "qt/kit/single_instance.h"
#include "tests/app/process_sandbox.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::ProcessSandbox;
using testing::Program;
using testing::ScratchFolder;

TEST(SingleInstance, SecondStartSignalsOpenAndEndsWithZero) {
    ProcessSandbox box;
    // The window is shown here; in the sanitizer build LeakSanitizer's own tracer then often
    // crashes at the end ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal
    // error"), which turns the exit code into 1. Leaks are not what this case checks, so it runs
    // without the leak check, as the other tests of the real program with its window shown do.
    Program::Options noLeakCheck;
    noLeakCheck.extraEnvironment.insert(QStringLiteral("ASAN_OPTIONS"),
                                        QStringLiteral("detect_leaks=0"));
    Program first(box, {QStringLiteral("--simulate"), QStringLiteral("/START")}, noLeakCheck);
    ASSERT_TRUE(first.waitFor(QStringLiteral("tray icon 141"))) << first.errors().toStdString();
    EXPECT_FALSE(first.errors().contains(QStringLiteral("window shown")));  // "/Start"
    Program second(box, {});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_TRUE(first.waitFor(QStringLiteral("window shown"))) << first.errors().toStdString();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

TEST(SingleInstance, KillEndsTheRunningInstanceAndGivesEverythingBack) {
    ProcessSandbox box;
    Program first(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    Program killer(box, {QStringLiteral("/kill")});
    EXPECT_EQ(killer.finish(), 0);
    EXPECT_EQ(first.finish(), 0);
    EXPECT_TRUE(first.errors().contains(QStringLiteral("shutdown")));
    EXPECT_FALSE(std::filesystem::exists(box.instancePaths().socketFile));
    EXPECT_FALSE(std::filesystem::exists(box.instancePaths().lockFile));
}

TEST(SingleInstance, KillWithNoneRunningStartsNormally) {
    ProcessSandbox box;
    Program only(box, {QStringLiteral("/Kill"), QStringLiteral("--simulate")});
    ASSERT_TRUE(only.waitFor(QStringLiteral("ready"))) << only.errors().toStdString();
    EXPECT_TRUE(only.running());
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(only.finish(), 0);
}

TEST(SingleInstance, StaleSocketAndLockMakeTheNewProcessTheRunningInstance) {
    ProcessSandbox box;
    const InstancePaths paths = box.instancePaths();
    // A socket nobody listens on, and a lock file nobody holds (its process is gone).
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", paths.socketFile.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::ofstream(paths.lockFile) << "999999\nquillmar\n";
    ASSERT_TRUE(std::filesystem::exists(paths.socketFile));
    Program fresh(box, {QStringLiteral("--simulate")});
    ASSERT_TRUE(fresh.waitFor(QStringLiteral("ready"))) << fresh.errors().toStdString();
    EXPECT_EQ(signalRunningInstance(paths, openSignal()), SignalResult::Handled);
    EXPECT_EQ(signalRunningInstance(paths, killSignal()), SignalResult::Handled);
    EXPECT_EQ(fresh.finish(), 0);
}

// Window messages of old that no other program may send: the window's initialisation, the
// language, and the keyboard's refresh with the window's own tag.
constexpr InstanceSignal kInitSignal{0x4D4E, 0x494E4954};              // 'INIT'
constexpr InstanceSignal kLanguageSignal{0x5041, 0x4C414E47};          // 'LANG'
constexpr InstanceSignal kRefreshSignal{WM_MAIN_PROFILE, 0x50524F46};  // 'PROF'

TEST(SingleInstance, SignalsWithAWrongTagAreRefusedAndIgnored) {
    ProcessSandbox box;
    Program first(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    const InstancePaths paths = box.instancePaths();
    EXPECT_EQ(signalRunningInstance(paths, {WM_MAIN_KILL, kTagOpen}), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, kInitSignal), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, commandSignal(1124)), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, kRefreshSignal), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, {WM_MAIN_PROFILE, 0}), SignalResult::Refused);
    EXPECT_TRUE(first.running());
    EXPECT_FALSE(first.errors().contains(QStringLiteral("shutdown")));
    EXPECT_EQ(signalRunningInstance(paths, commandSignal(kCommandExit)), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

TEST(SingleInstance, SocketAndLockArePrivateToTheUser) {
    ProcessSandbox box;
    Program first(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    const InstancePaths paths = box.instancePaths();
    struct stat info {};
    ASSERT_EQ(::stat(paths.socketFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(paths.lockFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_EQ(signalRunningInstance(paths, killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

// Two starts in the same instant: one takes the lock and runs, the other finds it taken, waits
// for the first to listen, signals OPEN and ends. Never both, never neither.
TEST(SingleInstance, TwoStartsAtOnceLeaveExactlyOneRunning) {
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        ProcessSandbox box;
        auto a = std::make_unique<Program>(
            box, QStringList{QStringLiteral("--simulate"), QStringLiteral("/Start")});
        auto b = std::make_unique<Program>(
            box, QStringList{QStringLiteral("--simulate"), QStringLiteral("/Start")});
        // One of them ends (with 0) ...
        ASSERT_TRUE(testing::waitUntil([&] { return !a->running() || !b->running(); },
                                       testing::kProcessWaitMs))
            << "round " << round << ": both kept running\n"
            << a->errors().toStdString() << "\n"
            << b->errors().toStdString();
        Program& ended = a->running() ? *b : *a;
        Program& survivor = a->running() ? *a : *b;
        EXPECT_EQ(ended.finish(), 0) << "round " << round << ": " << ended.errors().toStdString();
        EXPECT_FALSE(ended.errors().contains(QStringLiteral("ready"))) << "round " << round;
        // ... and the other is the running instance.
        ASSERT_TRUE(survivor.waitFor(QStringLiteral("ready")))
            << "round " << round << ": " << survivor.errors().toStdString();
        EXPECT_TRUE(survivor.running()) << "round " << round;
        EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled)
            << "round " << round;
        EXPECT_EQ(survivor.finish(), 0) << "round " << round;
    }
}

// A live process holds the lock but never listens (it hangs in its start): a start waits a few
// seconds for it, then ends with 0 without ever running as a second instance.
TEST(SingleInstance, AStartNeverRunsWithoutTheLock) {
    ProcessSandbox box;
    SingleInstance holder(box.instancePaths());
    ASSERT_EQ(holder.tryLock(), LockResult::Locked);
    Program late(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    EXPECT_EQ(late.finish(), 0);
    EXPECT_FALSE(late.errors().contains(QStringLiteral("ready"))) << late.errors().toStdString();
    EXPECT_TRUE(late.errors().contains(QStringLiteral("does not answer; this start ends")))
        << late.errors().toStdString();
    EXPECT_TRUE(holder.locked());
}

// The holder starts listening while the new start waits: the signal reaches it.
TEST(SingleInstance, AStartReachesAnInstanceThatListensLate) {
    ProcessSandbox box;
    SingleInstance holder(box.instancePaths());
    ASSERT_EQ(holder.tryLock(), LockResult::Locked);
    std::vector<InstanceSignal> received;
    Program second(box, {});
    ASSERT_TRUE(holder.listen([&](const InstanceSignal& signal) { received.push_back(signal); }));
    EXPECT_EQ(second.finish(), 0);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0], openSignal());
}

// The holder ends while the new start waits: the new start takes the lock and runs.
TEST(SingleInstance, AStartTakesOverWhenTheHolderEnds) {
    ProcessSandbox box;
    auto holder = std::make_unique<SingleInstance>(box.instancePaths());
    ASSERT_EQ(holder->tryLock(), LockResult::Locked);
    Program next(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    holder.reset();
    ASSERT_TRUE(next.waitFor(QStringLiteral("ready"))) << next.errors().toStdString();
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(next.finish(), 0);
}

// Without $XDG_RUNTIME_DIR the lock and socket live in "quillmar-<uid>" in the temporary
// folder. The program makes it private itself, and refuses one it did not find private.
struct FallbackFolderCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> prepare;
    const char* problem;  // nullptr: the program runs
};

TEST(SingleInstance, FallbackFolderMustBeAPrivateFolderOfTheUser) {
    const std::vector<FallbackFolderCase> cases = {
        {"missing: made with mode 0700", [](const std::filesystem::path&) {}, nullptr},
        {"symbolic link",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder.parent_path() / "elsewhere");
             ::chmod((folder.parent_path() / "elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
         },
         "it is a symbolic link"},
        {"open to others",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder);
             ::chmod(folder.c_str(), 0755);
         },
         "its mode is 0755"},
        {"a file", [](const std::filesystem::path& folder) { testing::writeFile(folder, "x"); },
         "it is not a folder"},
    };
    for (const FallbackFolderCase& c : cases) {
        ProcessSandbox box;
        const std::filesystem::path folder =
            box.tempDir() / ("quillmar-" + std::to_string(::geteuid()));
        c.prepare(folder);
        Program::Options options;
        options.unset = {QStringLiteral("XDG_RUNTIME_DIR")};
        Program program(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")}, options);
        if (c.problem == nullptr) {
            ASSERT_TRUE(program.waitFor(QStringLiteral("ready")))
                << c.name << ": " << program.errors().toStdString();
            struct stat info {};
            ASSERT_EQ(::lstat(folder.c_str(), &info), 0) << c.name;
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.name;
            EXPECT_EQ(info.st_mode & 07777, 0700U) << c.name;
            InstancePaths paths = box.instancePaths();
            paths.socketFile = folder / paths.socketFile.filename();
            EXPECT_EQ(signalRunningInstance(paths, killSignal()), SignalResult::Handled) << c.name;
            EXPECT_EQ(program.finish(), 0) << c.name;
        } else {
            EXPECT_EQ(program.finish(), 1) << c.name;
            const std::string errors = program.errors().toStdString();
            EXPECT_NE(errors.find(c.problem), std::string::npos) << c.name << ": " << errors;
            EXPECT_NE(errors.find(folder.string()), std::string::npos) << c.name << ": " << errors;
            EXPECT_EQ(errors.find("ready"), std::string::npos) << c.name;
        }
    }
}

TEST(SingleInstance, FallbackFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a folder of another user";
    }
    ProcessSandbox box;
    const std::filesystem::path folder = box.tempDir() / "quillmar-0";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(::chown(folder.c_str(), testing::kNobody.uid, testing::kNobody.gid), 0);
    Program::Options options;
    options.unset = {QStringLiteral("XDG_RUNTIME_DIR")};
    Program program(box, {QStringLiteral("--simulate")}, options);
    EXPECT_EQ(program.finish(), 1);
    EXPECT_TRUE(program.errors().contains(QStringLiteral("it belongs to user id 65534")))
        << program.errors().toStdString();
}

TEST(SkinFailure, MissingBackgroundEndsWithAnErrorNamingTheFile) {
    ProcessSandbox box;
    ScratchFolder data;
    std::filesystem::copy(buildDataFolder(), data.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(data.path() / "Skins" / "main_back.jpg");
    Program::Options options;
    options.extraEnvironment.insert(QStringLiteral("QUILLMAR_DATA_DIR"),
                                    QString::fromStdString(data.path().string()));
    Program broken(box, {QStringLiteral("--simulate")}, options);
    EXPECT_EQ(broken.finish(), 2);
    EXPECT_TRUE(broken.errors().contains(QStringLiteral("main_back.jpg")))
        << broken.errors().toStdString();
    // The next start is not held up by what the failed one left behind.
    Program next(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(next.waitFor(QStringLiteral("ready"))) << next.errors().toStdString();
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(next.finish(), 0);
}

TEST(InstanceSignal, WireFormRoundTripsAndOnlyKnownSignalsAreAccepted) {
    for (const InstanceSignal& signal :
         {openSignal(), killSignal(), commandSignal(32780), InstanceSignal{0xFFFFFFFF, ~0ULL}}) {
        EXPECT_EQ(decodeSignal(encodeSignal(signal)), signal);
    }
    EXPECT_TRUE(isAcceptedSignal(openSignal()));
    EXPECT_TRUE(isAcceptedSignal(killSignal()));
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32779)));
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32780)));
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32784)));
    EXPECT_FALSE(isAcceptedSignal(commandSignal(32771)));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_OPEN, kTagKill}));
    EXPECT_FALSE(isAcceptedSignal(kLanguageSignal));
    EXPECT_FALSE(isAcceptedSignal(kRefreshSignal));
    // quillmar-cli's news that it changed the keyboard, with its own tag only.
    EXPECT_TRUE(isAcceptedSignal(keyboardChangedSignal()));
    EXPECT_EQ(keyboardChangedSignal(), (InstanceSignal{WM_MAIN_PROFILE, kTagKeyboardChanged}));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_OPEN, kTagKeyboardChanged}));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_PROFILE, kTagKill}));
    const auto bytes = encodeSignal(openSignal());
    EXPECT_EQ(bytes[0], 0x50);  // 0x5350, little-endian
    EXPECT_EQ(bytes[1], 0x53);
    EXPECT_EQ(bytes[4], 0x4E);  // 0x4F50454E
}

TEST(InstanceSignal, NobodyListeningMeansNoInstance) {
    ProcessSandbox box;
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), openSignal()), SignalResult::NoInstance);
}

}  // namespace
}  // namespace quillmar
