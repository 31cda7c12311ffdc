// The single instance, seen from outside: real `quillmar` processes on the offscreen platform,
// talking over the private socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QProcess>
#include <QProcessEnvironment>

#include <fstream>

#include "device/main_window_link.h"
#include "shell/ui/single_instance.h"
#include "tests/ui/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::ScratchFolder;

// Bound for every wait on a child process, kept long so slow machines do not fail the tests.
constexpr int kGenerousMs = 30000;

// Starts the built program at construction, in the test's own environment plus the offscreen
// platform, the trace on standard error, and named events and session watch turned off. Entries in
// `extra` are inserted last, so they override these. The destructor kills a process still running,
// so a failed test leaves no instance holding the socket.
class Program {
public:
    explicit Program(QStringList arguments, QProcessEnvironment extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUILLMAR_UI_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QUILLMAR_NAMED_EVENTS"), QStringLiteral("0"));
        env.insert(QStringLiteral("QUILLMAR_SESSION_WATCH"), QStringLiteral("0"));
        for (const QString& key : extra.keys()) {
            env.insert(key, extra.value(key));
        }
        process_.setProcessEnvironment(env);
        process_.setProgram(QStringLiteral(QUILLMAR_APP_PATH));
        process_.setArguments(arguments);
        process_.start();
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kGenerousMs);
        }
    }
    // Waits for a trace line of the program's standard error.
    bool waitFor(const QString& event) {
        // The wait also stops when the process ends, so a crash does not cost the full 30 s; the
        // second check then tells a found event from an ended process.
        return testing::waitUntil(
                   [&] {
                       // readAllStandardError hands each byte over once, so everything is kept in
                       // errors_ and every later search sees the whole history.
                       errors_ += process_.readAllStandardError();
                       return errors_.contains(event.toUtf8()) ||
                              process_.state() == QProcess::NotRunning;
                   },
                   kGenerousMs) &&
               errors_.contains(event.toUtf8());
    }
    // Waits for the end; the exit code, or -1 when it did not end in time or crashed.
    int finish() {
        if (!process_.waitForFinished(kGenerousMs) ||
            process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        errors_ += process_.readAllStandardError();
        return process_.exitCode();
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QString errors() {
        errors_ += process_.readAllStandardError();
        return QString::fromUtf8(errors_);
    }

private:
    QProcess process_;
    QByteArray errors_;
};

// The start command is given in upper case here. The first process gets as far as its tray icon
// without showing a window. A second start with no arguments finds it, makes it show its window
// and ends with 0.
TEST(SingleInstance, SecondStartSignalsOpenAndEndsWithZero) {
    Program first({QStringLiteral("--simulate"), QStringLiteral("/START")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("tray icon 141"))) << first.errors().toStdString();
    EXPECT_FALSE(first.errors().contains(QStringLiteral("window shown")));  // "/Start"
    Program second({});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_TRUE(first.waitFor(QStringLiteral("window shown"))) << first.errors().toStdString();
    EXPECT_TRUE(first.running());
    // Ended over the channel rather than by the destructor's kill, so a normal exit with code 0
    // can be checked.
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

TEST(SingleInstance, KillEndsTheRunningInstance) {
    Program first({QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    Program killer({QStringLiteral("/kill")});
    EXPECT_EQ(killer.finish(), 0);
    EXPECT_EQ(first.finish(), 0);
    EXPECT_TRUE(first.errors().contains(QStringLiteral("shutdown")));
    // Everything was given back: the next start is the running instance again.
    EXPECT_FALSE(std::filesystem::exists(defaultInstancePaths().socketFile));
}

TEST(SingleInstance, KillWithNoneRunningStartsNormally) {
    // With nobody to receive it, /Kill does not end this start; it becomes the running instance
    // itself.
    Program only({QStringLiteral("/Kill"), QStringLiteral("--simulate")});
    ASSERT_TRUE(only.waitFor(QStringLiteral("ready"))) << only.errors().toStdString();
    EXPECT_TRUE(only.running());
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(only.finish(), 0);
}

TEST(SingleInstance, StaleSocketAndLockMakeTheNewProcessTheRunningInstance) {
    const InstancePaths paths = defaultInstancePaths();
    // A socket nobody listens on, and a lock of a process that is gone.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path longer than sun_path instead of writing past it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", paths.socketFile.c_str());
    // bind creates the socket file; closing without listen leaves a file that refuses every
    // connection.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    {
        // The lock file's own form: process id, program name, host name.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        std::ofstream lock(paths.lockFile);
        // The host name is this machine's own, so only the process id marks the lock as stale.
        lock << "999999\nquillmar\n" << host << "\n";
    }
    ASSERT_TRUE(std::filesystem::exists(paths.socketFile));
    Program fresh({QStringLiteral("--simulate")});
    ASSERT_TRUE(fresh.waitFor(QStringLiteral("ready"))) << fresh.errors().toStdString();
    // Both signals are handled, so the fresh process answers on the same socket file that was
    // stale before it started.
    EXPECT_EQ(signalRunningInstance(paths, openSignal()), SignalResult::Handled);
    EXPECT_EQ(signalRunningInstance(paths, killSignal()), SignalResult::Handled);
    EXPECT_EQ(fresh.finish(), 0);
}

TEST(SingleInstance, SignalsWithAWrongTagAreRefusedAndIgnored) {
    Program first({QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    const InstancePaths paths = defaultInstancePaths();
    // Known messages paired with another message's tag, and command 1124, are answered as Refused
    // (not NoInstance): the instance is reached but rejects them and keeps running.
    EXPECT_EQ(signalRunningInstance(paths, {WM_MAIN_KILL, kTagOpen}), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, {WM_MAIN_INIT, kTagInit}), SignalResult::Refused);
    EXPECT_EQ(signalRunningInstance(paths, commandSignal(1124)), SignalResult::Refused);
    EXPECT_TRUE(first.running());
    EXPECT_FALSE(first.errors().contains(QStringLiteral("shutdown")));
    // An exit command is accepted and ends the program with 0, as kill does.
    EXPECT_EQ(signalRunningInstance(paths, commandSignal(kCommandExit)), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

TEST(SingleInstance, SocketAndLockArePrivateToTheUser) {
    Program first({QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    const InstancePaths paths = defaultInstancePaths();
    struct stat info {};
    ASSERT_EQ(::stat(paths.socketFile.c_str(), &info), 0);
    // The socket's mode must be exactly 0600; the lock file is only required to have no group or
    // other bits.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(paths.lockFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0U);
    EXPECT_EQ(signalRunningInstance(paths, killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
}

TEST(SkinFailure, MissingBackgroundEndsWithAnErrorNamingTheFile) {
    ScratchFolder data;
    // A private copy of the whole build data folder, so removing the background leaves the shared
    // data untouched.
    std::filesystem::copy(buildDataFolder(), data.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(data.path() / "Skins" / "main_back.jpg");
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QUILLMAR_DATA_DIR"), QString::fromStdString(data.path().string()));
    Program broken({QStringLiteral("--simulate")}, extra);
    // Exit code 2 for a failed skin load, as opposed to -1 for a crash or timeout.
    EXPECT_EQ(broken.finish(), 2);
    EXPECT_TRUE(broken.errors().contains(QStringLiteral("main_back.jpg")))
        << broken.errors().toStdString();
    // The next start is not held up by what the failed one left behind.
    Program next({QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(next.waitFor(QStringLiteral("ready"))) << next.errors().toStdString();
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(next.finish(), 0);
}

TEST(InstanceSignal, WireFormRoundTripsAndOnlyKnownSignalsAreAccepted) {
    // The all-ones case checks that the full width of both fields survives encoding and decoding.
    for (const InstanceSignal& signal :
         {openSignal(), killSignal(), commandSignal(32780), InstanceSignal{0xFFFFFFFF, ~0ULL}}) {
        EXPECT_EQ(decodeSignal(encodeSignal(signal)), signal);
    }
    EXPECT_TRUE(isAcceptedSignal(openSignal()));
    EXPECT_TRUE(isAcceptedSignal(killSignal()));
    // Commands 32779, 32780 and 32784 are accepted; 32771 is not.
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32779)));
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32780)));
    EXPECT_TRUE(isAcceptedSignal(commandSignal(32784)));
    EXPECT_FALSE(isAcceptedSignal(commandSignal(32771)));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_OPEN, kTagKill}));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_LANGUAGE, kTagLanguage}));
    EXPECT_FALSE(isAcceptedSignal({WM_MAIN_PROFILE, kTagProfile}));
    const auto bytes = encodeSignal(openSignal());
    // The wire form stores each field least significant byte first, with the message at byte 0 and
    // the tag from byte 4.
    EXPECT_EQ(bytes[0], 0x50);  // 0x5350, little-endian
    EXPECT_EQ(bytes[1], 0x53);
    EXPECT_EQ(bytes[4], 0x4E);  // 0x4F50454E
}

// Each earlier test ended its instance, so nothing listens on the socket.
TEST(InstanceSignal, NobodyListeningMeansNoInstance) {
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), openSignal()),
              SignalResult::NoInstance);
}

}  // namespace
}  // namespace quillmar
