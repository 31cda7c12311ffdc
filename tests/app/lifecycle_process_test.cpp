// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's life seen from outside: the signals that end it go through its shutdown, a
// killed run leaves nothing that blocks the next start, /Kill during a slow connect, and a
// keyboard the user may not open is explained. Real `quillmar` processes in sandboxes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "qt/kit/single_instance.h"
#include "qt/main_window/named_events.h"
#include "tests/app/process_sandbox.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/report_descriptors.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ProcessSandbox;
using testing::Program;

// The named events of one test, under a prefix of its own.
class EventSet {
public:
    explicit EventSet(const std::string& test)
        : prefix_("QuillmarTest" + std::to_string(::getpid()) + test + "_") {}
    ~EventSet() {
        for (int k = 1; k <= kNamedEventCount; ++k) {
            ::sem_unlink(("/" + namedEventName(prefix_, k)).c_str());
        }
    }
    // How many of the 210 exist now.
    int present() const {
        int count = 0;
        for (int k = 1; k <= kNamedEventCount; ++k) {
            sem_t* handle = ::sem_open(("/" + namedEventName(prefix_, k)).c_str(), 0);
            if (handle != SEM_FAILED) {
                ::sem_close(handle);
                ++count;
            }
        }
        return count;
    }
    Program::Options options() const {
        Program::Options options;
        options.extraEnvironment.insert(QStringLiteral("QUILLMAR_NAMED_EVENTS"),
                                        QStringLiteral("1"));
        options.extraEnvironment.insert(QStringLiteral("QUILLMAR_NAMED_EVENT_PREFIX"),
                                        QString::fromStdString(prefix_));
        return options;
    }

private:
    std::string prefix_;
};

bool instanceFilesGone(const ProcessSandbox& box) {
    return !std::filesystem::exists(box.instancePaths().socketFile) &&
           !std::filesystem::exists(box.instancePaths().lockFile);
}

TEST(Signals, TermIntAndHupEndTheProgramThroughItsShutdown) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"},
                                       std::pair{SIGHUP, "SIGHUP"}}) {
        ProcessSandbox box;
        EventSet events(name);
        Program program(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")},
                        events.options());
        ASSERT_TRUE(program.waitFor(QStringLiteral("tray icon 141")))
            << name << ": " << program.errors().toStdString();
        EXPECT_EQ(events.present(), kNamedEventCount) << name;
        program.sendSignal(signal);
        EXPECT_EQ(program.finish(), 0) << name << ": " << program.errors().toStdString();
        const QString errors = program.errors();
        EXPECT_TRUE(errors.contains(QStringLiteral("signal %1").arg(QLatin1String(name))))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("shutdown"))) << errors.toStdString();
        // Lock and socket given back, named events removed.
        EXPECT_TRUE(instanceFilesGone(box)) << name;
        EXPECT_EQ(events.present(), 0) << name;
    }
}

TEST(Signals, AKilledRunLeavesNothingThatBlocksTheNextStart) {
    ProcessSandbox box;
    EventSet events("Killed");
    {
        Program killed(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")},
                       events.options());
        ASSERT_TRUE(killed.waitFor(QStringLiteral("ready"))) << killed.errors().toStdString();
        killed.sendSignal(SIGKILL);
        EXPECT_EQ(killed.finish(), -1);  // no shutdown ran
    }
    // What it left: the lock file, the socket and every named event.
    EXPECT_TRUE(std::filesystem::exists(box.instancePaths().lockFile));
    EXPECT_TRUE(std::filesystem::exists(box.instancePaths().socketFile));
    EXPECT_EQ(events.present(), kNamedEventCount);

    Program next(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")}, events.options());
    ASSERT_TRUE(next.waitFor(QStringLiteral("tray icon 141"))) << next.errors().toStdString();
    EXPECT_TRUE(next.running());
    EXPECT_EQ(events.present(), kNamedEventCount);
    Program killer(box, {QStringLiteral("/Kill")});
    EXPECT_EQ(killer.finish(), 0);
    EXPECT_EQ(next.finish(), 0);
    EXPECT_TRUE(instanceFilesGone(box));
    EXPECT_EQ(events.present(), 0);
}

// /Kill while the program connects to a slow keyboard (100 ms a report, so the connect takes
// seconds): the connect's reads and its message to the window are under way when the KILL
// comes. The program ends cleanly before the connect is done, the killer with 0, and the next
// start runs.
TEST(Signals, KillDuringTheConnectToASlowKeyboard) {
    ProcessSandbox box;
    EventSet events("SlowKill");
    Program::Options options = events.options();
    options.extraEnvironment.insert(QStringLiteral("QUILLMAR_SIM_LATENCY_US"),
                                    QStringLiteral("100000"));
    Program program(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")}, options);
    ASSERT_TRUE(program.waitFor(QStringLiteral("ready"))) << program.errors().toStdString();
    Program killer(box, {QStringLiteral("/Kill")});
    EXPECT_EQ(killer.finish(), 0) << killer.errors().toStdString();
    EXPECT_EQ(program.finish(), 0) << program.errors().toStdString();
    EXPECT_TRUE(program.errors().contains(QStringLiteral("shutdown")));
    // The connect never finished: the connected icon was never set.
    EXPECT_FALSE(program.errors().contains(QStringLiteral("tray icon 141")))
        << program.errors().toStdString();
    EXPECT_TRUE(instanceFilesGone(box));
    EXPECT_EQ(events.present(), 0);

    Program next(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(next.waitFor(QStringLiteral("ready"))) << next.errors().toStdString();
    next.sendSignal(SIGTERM);
    EXPECT_EQ(next.finish(), 0);
}

// A supported keyboard whose hidraw nodes the user may not open (no udev rule): the program says
// which rule to install, on standard error at start and again (also in the window) on Open.
TEST(KeyboardAccess, AKeyboardWeMayNotOpenIsExplainedAtStartAndOnOpen) {
    ProcessSandbox box;
    test_hidraw::FakeHidrawTree tree;
    tree.addNode({0, "0003:0000320F:0000505B", test_descriptors::kBootKeyboard, "0105"});
    tree.addNode({1, "0003:0000320F:0000505B", test_descriptors::consumerAndVendor(), "0105"});
    Program::Options options;
    options.extraEnvironment.insert(QStringLiteral("QUILLMAR_SYSFS_ROOT"),
                                    QString::fromStdString(tree.roots().sysfs.string()));
    options.extraEnvironment.insert(QStringLiteral("QUILLMAR_DEV_ROOT"),
                                    QString::fromStdString(tree.roots().dev.string()));
    if (::geteuid() == 0) {
        // Root opens anything: the program runs as an ordinary user, who may read the tree but
        // not open root's nodes.
        ::chmod(tree.root().c_str(), 0755);
        box.giveTo(testing::kNobody);
        options.runAs = testing::kNobody;
    } else {
        ::chmod(tree.nodePath(0).c_str(), 0);
        ::chmod(tree.nodePath(1).c_str(), 0);
    }
    const QString hint = QStringLiteral(
                             "quillmar: no permission to open %1 (keyboard 320f:505b); "
                             "install the udev rule: ")
                             .arg(QString::fromStdString(tree.nodePath(0)));
    Program program(box, {QStringLiteral("/Start")}, options);
    ASSERT_TRUE(program.waitFor(QStringLiteral("ready"))) << program.errors().toStdString();
    ASSERT_TRUE(program.waitFor(hint)) << program.errors().toStdString();
    EXPECT_EQ(program.count(hint), 1);

    // Open, as a second start asks for it.
    Program second(box, {}, options);
    EXPECT_EQ(second.finish(), 0) << second.errors().toStdString();
    ASSERT_TRUE(program.waitFor(QStringLiteral("no keyboard prompt")))
        << program.errors().toStdString();
    EXPECT_EQ(program.count(hint), 2) << program.errors().toStdString();
    EXPECT_TRUE(program.errors().contains(QStringLiteral("sudo udevadm control --reload-rules")));

    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.finish(), 0);
}

}  // namespace
}  // namespace quillmar
