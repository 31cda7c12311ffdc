// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-user keyboard lock: a second taker waits (without spinning) while the first holds it,
// gets it when the first gives it back or dies, and gives up on a stop request.
#include "device/keyboard_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "device/device_watch.h"
#include "recording_keyboard_events.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;

// Each test gets its own folder under the temporary directory, named from the process id and the
// test name, so no two tests or runs share a lock file. TearDown deletes the folder with
// everything in it.
class KeyboardLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quillmar-lock-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file() const { return dir_ / "quillmar-keyboard.lock"; }

    std::filesystem::path dir_;
};

// A second taker of the same lock on another thread, which says when it starts to wait.
struct WaitingTaker {
    // The wait notice is set before take starts on its own thread, so the first notice cannot be
    // missed. Only that first notice sets the promise, since a promise can be set just once.
    explicit WaitingTaker(const std::filesystem::path& file) : lock(file) {
        lock.setWaitNotice([this] {
            ++waits;
            if (waits == 1) {
                waiting.set_value();
            }
        });
        result = std::async(std::launch::async, [this] { return lock.take(stop.get_token()); });
    }
    // This takes the promise's future, so it can be called only once per taker. It returns false
    // if no wait notice comes within 20 s.
    bool waitsNow() { return waiting.get_future().wait_for(20s) == std::future_status::ready; }

    KeyboardLock lock;
    std::stop_source stop;
    std::promise<void> waiting;
    std::atomic<int> waits{0};
    // Declared last, so it is destroyed first. Its destructor waits for take to return while lock,
    // stop and the promise still exist.
    std::future<KeyboardLockHold> result;
};

TEST_F(KeyboardLockTest, AFreeLockIsTakenAtOnce) {
    KeyboardLock lock(file());
    int notices = 0;
    lock.setWaitNotice([&notices] { ++notices; });
    KeyboardLockHold hold = lock.take();
    EXPECT_TRUE(hold.held());
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(file()));
    // The lock file is created with only owner read and write permission.
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A second KeyboardLock on the same file, in the same process, finds it Busy without waiting.
    EXPECT_EQ(KeyboardLock(file()).tryTake().outcome(), KeyboardLockHold::Outcome::Busy);
    hold.release();
    EXPECT_TRUE(KeyboardLock(file()).tryTake().held()) << "a released lock is free again";
    EXPECT_TRUE(lock.take().held());
}

TEST_F(KeyboardLockTest, ASecondTakerWaitsUntilTheFirstGivesItBack) {
    KeyboardLock first(file());
    KeyboardLockHold held = first.take();
    ASSERT_TRUE(held.held());

    WaitingTaker second(file());
    ASSERT_TRUE(second.waitsNow()) << "the second taker did not wait";
    // A zero wait only checks that take has not returned yet.
    EXPECT_EQ(second.result.wait_for(0ms), std::future_status::timeout)
        << "the second taker got the lock while the first held it";

    held.release();
    ASSERT_EQ(second.result.wait_for(20s), std::future_status::ready);
    KeyboardLockHold got = second.result.get();
    EXPECT_TRUE(got.held());

    // Now the first one waits for the second.
    WaitingTaker third(file());
    ASSERT_TRUE(third.waitsNow());
    got.release();
    EXPECT_TRUE(third.result.get().held());
}

TEST_F(KeyboardLockTest, AStopEndsTheWait) {
    KeyboardLock first(file());
    KeyboardLockHold held = first.take();
    WaitingTaker second(file());
    ASSERT_TRUE(second.waitsNow());
    // The stop request makes the blocked take return with a stopped outcome, and the first holder
    // keeps the lock.
    second.stop.request_stop();
    ASSERT_EQ(second.result.wait_for(20s), std::future_status::ready) << "the stop ended nothing";
    const KeyboardLockHold got = second.result.get();
    EXPECT_TRUE(got.stopped());
    EXPECT_FALSE(got.held());
    EXPECT_TRUE(held.held());

    // A take after the stop does not even try.
    std::stop_source stopped;
    // A token stopped before the call makes take return stopped without waiting.
    stopped.request_stop();
    EXPECT_TRUE(first.take(stopped.get_token()).stopped());
}

TEST_F(KeyboardLockTest, TheLockOfAProgramThatDiesIsFreeAgain) {
    int ready[2];
    // The child writes one byte on this pipe: 1 once it holds the lock, 0 if it could not take it.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes the lock directly with flock rather than through KeyboardLock. It then
    // pauses until killed, so it never returns into the test.
    if (child == 0) {
        // Another program that holds the keyboard and is then killed.
        const int fd = ::open(file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        const char byte = locked ? 1 : 0;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    // The parent's write end was closed first, so if the child exits without writing, this read
    // ends with 0 bytes instead of hanging.
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1) << "the other program could not take the lock";

    WaitingTaker taker(file());
    ASSERT_TRUE(taker.waitsNow());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The kernel drops the child's flock when its descriptor closes at death, so the waiting taker
    // then gets the lock. waitpid above reaps the child.
    ASSERT_EQ(taker.result.wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(taker.result.get().held());
}

// A folder that does not exist makes take fail with an error naming the path. A repeated take
// fails again, but the problem handler hears of it only once, with the same text.
TEST_F(KeyboardLockTest, ALockFileThatCannotBeUsedFailsWithItsPathOnce) {
    const std::filesystem::path missing = dir_ / "no such folder" / "quillmar-keyboard.lock";
    KeyboardLock lock(missing);
    std::vector<std::string> problems;
    lock.setProblemHandler(
        [&problems](const std::string& problem) { problems.push_back(problem); });
    const KeyboardLockHold first = lock.take();
    EXPECT_EQ(first.outcome(), KeyboardLockHold::Outcome::Failed);
    EXPECT_NE(first.error().find(missing.string()), std::string::npos) << first.error();
    EXPECT_EQ(lock.take().outcome(), KeyboardLockHold::Outcome::Failed);
    ASSERT_EQ(problems.size(), 1u) << "the problem is told once";
    EXPECT_EQ(problems[0], first.error());

    // A symbolic link in its place is not followed.
    std::filesystem::create_symlink(dir_ / "elsewhere", file());
    // The link points to a file that does not exist. Take fails, and no file appears at the link's
    // target.
    const KeyboardLockHold linked = KeyboardLock(file()).take();
    EXPECT_EQ(linked.outcome(), KeyboardLockHold::Outcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere"));
}

// With no lock at all, the outcome is Unused: the hold is neither held nor stopped.
TEST_F(KeyboardLockTest, WithoutALockNothingIsTaken) {
    const KeyboardLockHold hold = takeKeyboardLock(nullptr, {});
    EXPECT_EQ(hold.outcome(), KeyboardLockHold::Outcome::Unused);
    EXPECT_FALSE(hold.held());
    EXPECT_FALSE(hold.stopped());
}

// The device watch's connect reads wait while another program has the keyboard, and a stop ends
// that wait.
struct WatchWithLock {
    // Members are built in declaration order, so keyboard, app and window exist before the watch
    // that takes them. The lock is handed to the watch before start.
    explicit WatchWithLock(const std::filesystem::path& file)
        : lock(file), watch(keyboard, app, window, DeviceWatchTimings{.transport = {1000, 40, 4}}) {
        lock.setWaitNotice([this] {
            if (++waits == 1) {
                waiting.set_value();
            }
        });
        watch.setKeyboardLock(&lock);
    }

    sim::SimulatedKeyboard keyboard;
    AppState app;
    testing::RecordingKeyboardEvents window;
    KeyboardLock lock;
    DeviceWatch watch;
    std::atomic<int> waits{0};
    std::promise<void> waiting;
};

// Another KeyboardLock in this process stands in for the other program. Until it is released the
// watch waits and sends no report; afterwards it attaches, having sent 1 + 10 + 1 = 12 reports.
TEST_F(KeyboardLockTest, TheConnectReadsWaitWhileAnotherProgramHasTheKeyboard) {
    KeyboardLock otherProgram(file());
    KeyboardLockHold held = otherProgram.take();
    WatchWithLock w(file());
    w.watch.start();
    ASSERT_EQ(w.waiting.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(w.keyboard.trace().sent().empty()) << "a report was sent without the lock";

    held.release();
    ASSERT_TRUE(w.window.waitFor(testing::kAttached));
    // The probe's read, the default key table and the device information, all under the lock.
    EXPECT_EQ(w.keyboard.trace().sent().size(), 1u + 10u + 1u);
    // After the connect reads, macroSpace is expected to hold 255 * 128 = 32640.
    EXPECT_EQ(w.app.macroSpace, 255 * 128);
    w.watch.stop();
}

// That stop returns at all shows the lock wait gave up, and no report was sent and no attach
// reported.
TEST_F(KeyboardLockTest, AStopEndsTheDeviceWatchsWaitForTheLock) {
    KeyboardLock otherProgram(file());
    KeyboardLockHold held = otherProgram.take();
    WatchWithLock w(file());
    w.watch.start();
    ASSERT_EQ(w.waiting.get_future().wait_for(20s), std::future_status::ready);
    w.watch.stop();  // returns: the wait gave up
    EXPECT_TRUE(w.keyboard.trace().sent().empty());
    EXPECT_EQ(w.window.count(testing::kAttached), 0u);
}

}  // namespace
}  // namespace quillmar
