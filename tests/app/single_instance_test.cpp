// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The single instance inside one process: the flock lock, the wait for a holder that does not
// listen yet, and the check of the user at both ends of a connection.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "qt/kit/single_instance.h"
#include "tests/app/process_sandbox.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ProcessSandbox;
using testing::waitUntil;

// Runs a client call on a thread of its own while this thread serves the instance's socket.
SignalResult signalWhileServing(const std::function<SignalResult()>& call) {
    // The client thread writes result and then sets the atomic done flag, and join comes before
    // the return, so result is read only after the thread has ended. If the wait gives up first,
    // join still blocks until the call returns.
    std::atomic<bool> done{false};
    SignalResult result = SignalResult::NoInstance;
    std::thread client([&] {
        result = call();
        done = true;
    });
    waitUntil([&] { return done.load(); }, testing::kProcessWaitMs);
    client.join();
    return result;
}

// A small retry setting handed to signalHolder, so that cases where no listener ever answers give
// up quickly.
constexpr ConnectRetry kQuickRetry{3, std::chrono::milliseconds(1)};

// A second tryLock on the object that already holds the lock reports Locked again rather than
// Held. The lock file is made with mode 0600, and release frees the lock at once for another
// object in the same process.
TEST(InstanceLock, OneHolderAtATimeAndTheLockIsFreeOnceReleased) {
    ProcessSandbox box;
    SingleInstance first(box.instancePaths());
    SingleInstance second(box.instancePaths());
    EXPECT_EQ(first.tryLock(), LockResult::Locked);
    EXPECT_EQ(first.tryLock(), LockResult::Locked);  // held already
    EXPECT_EQ(second.tryLock(), LockResult::Held);
    EXPECT_FALSE(second.locked());
    struct stat info {};
    ASSERT_EQ(::stat(box.instancePaths().lockFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    first.release();
    EXPECT_FALSE(first.locked());
    EXPECT_EQ(second.tryLock(), LockResult::Locked);
}

// The lock is a flock on the file, so only a live holder counts. Whatever text a dead holder left
// in the file does not stop a new tryLock.
TEST(InstanceLock, ALockFileNobodyHoldsIsFreeWhateverItSays) {
    ProcessSandbox box;
    // What a killed holder leaves: the file, with its (now dead or reused) process id.
    testing::writeFile(box.instancePaths().lockFile, std::to_string(::getpid()) + "\nquillmar\n");
    SingleInstance instance(box.instancePaths());
    EXPECT_EQ(instance.tryLock(), LockResult::Locked);
}

// The child takes the lock and reports the outcome as one byte on the pipe. The parent blocks on
// that read, so it checks for Held only once the child really holds the lock. The kernel drops a
// flock when its process dies, and waitpid makes sure the child is gone before the final tryLock.
TEST(InstanceLock, ALockHeldByAChildProcessIsFreedWhenItDies) {
    ProcessSandbox box;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit or by being killed, so it never returns into the test
    // runner's own code.
    if (child == 0) {
        SingleInstance holder(box.instancePaths());
        const char ok = holder.tryLock() == LockResult::Locked ? 1 : 0;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
        ::pause();  // until killed
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    SingleInstance instance(box.instancePaths());
    EXPECT_EQ(instance.tryLock(), LockResult::Held);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(instance.tryLock(), LockResult::Locked);
    ::close(ready[0]);
    ::close(ready[1]);
}

// The parent folder does not exist, so the lock file cannot be created. lockError names the path,
// and signalHolder reports LockFailed instead of trying to reach a holder.
TEST(InstanceLock, ALockFileThatCannotBeMadeIsAFailureWithItsReason) {
    ProcessSandbox box;
    InstancePaths paths = box.instancePaths();
    paths.lockFile = box.root() / "no such folder" / "x.lock";
    SingleInstance instance(paths);
    EXPECT_EQ(instance.tryLock(), LockResult::Failed);
    EXPECT_NE(instance.lockError().find("no such folder"), std::string::npos)
        << instance.lockError();
    EXPECT_EQ(instance.signalHolder(openSignal(), kQuickRetry), SignalResult::LockFailed);
}

// A symbolic link in place of the lock file makes tryLock fail instead of locking the link's
// target.
TEST(InstanceLock, ASymbolicLinkIsNotFollowed) {
    ProcessSandbox box;
    const InstancePaths paths = box.instancePaths();
    testing::writeFile(box.root() / "target", "");
    std::filesystem::create_symlink(box.root() / "target", paths.lockFile);
    SingleInstance instance(paths);
    EXPECT_EQ(instance.tryLock(), LockResult::Failed);
}

// With nobody holding the lock, signalHolder takes the lock itself and reports NoInstance, leaving
// this object as the instance.
TEST(SignalHolder, NoInstanceTakesTheLock) {
    ProcessSandbox box;
    SingleInstance instance(box.instancePaths());
    EXPECT_EQ(instance.signalHolder(killSignal(), kQuickRetry), SignalResult::NoInstance);
    EXPECT_TRUE(instance.locked());
}

// The holder has the lock but never calls listen, so after the retries the second object reports
// NotListening and does not get the lock.
TEST(SignalHolder, AHolderThatNeverListensIsGivenUpAfterTheRetries) {
    ProcessSandbox box;
    SingleInstance holder(box.instancePaths());
    ASSERT_EQ(holder.tryLock(), LockResult::Locked);
    SingleInstance second(box.instancePaths());
    EXPECT_EQ(second.signalHolder(openSignal(), kQuickRetry), SignalResult::NotListening);
    EXPECT_FALSE(second.locked());
}

// The handler runs on this thread, so signalWhileServing keeps it busy while the client connects
// from another thread. Exactly one signal arrives, equal to the one sent.
TEST(SignalHolder, AListeningHolderGetsTheSignal) {
    ProcessSandbox box;
    SingleInstance holder(box.instancePaths());
    ASSERT_EQ(holder.tryLock(), LockResult::Locked);
    std::vector<InstanceSignal> received;
    ASSERT_TRUE(holder.listen([&](const InstanceSignal& s) { received.push_back(s); }));
    SingleInstance second(box.instancePaths());
    EXPECT_EQ(signalWhileServing([&] { return second.signalHolder(openSignal(), kQuickRetry); }),
              SignalResult::Handled);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0], openSignal());
    EXPECT_FALSE(second.locked());
}

// The listener checks who connects: a peer of another user is refused and nothing is handled.
TEST(PeerCheck, TheListenerRefusesAPeerOfAnotherUser) {
    ProcessSandbox box;
    InstancePaths serverPaths = box.instancePaths();
    // The listener now expects a user other than the one that connects, so every peer looks
    // foreign to it.
    serverPaths.userId = ::geteuid() + 1;  // as if this process were another user
    SingleInstance server(serverPaths);
    int handled = 0;
    ASSERT_TRUE(server.listen([&](const InstanceSignal&) { ++handled; }));
    const SignalResult result = signalWhileServing(
        [&] { return signalRunningInstance(box.instancePaths(), killSignal(), 2000); });
    EXPECT_EQ(result, SignalResult::NoAnswer);
    // The refusal may be counted after the client has already returned, so the count is waited for
    // rather than read at once.
    EXPECT_TRUE(waitUntil([&] { return server.refusedPeers() == 1; }));
    EXPECT_EQ(handled, 0);
}

// The client checks who listens: a listener of another user is sent nothing.
TEST(PeerCheck, TheClientSendsNothingToAListenerOfAnotherUser) {
    ProcessSandbox box;
    SingleInstance server(box.instancePaths());
    int handled = 0;
    ASSERT_TRUE(server.listen([&](const InstanceSignal&) { ++handled; }));
    InstancePaths clientPaths = box.instancePaths();
    clientPaths.userId = ::geteuid() + 1;
    EXPECT_EQ(signalWhileServing([&] { return signalRunningInstance(clientPaths, killSignal()); }),
              SignalResult::ForeignListener);
    // Lets any pending connection reach the listener before checking that nothing was handled and
    // nothing refused. The client should have stopped before sending.
    QApplication::processEvents();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(server.refusedPeers(), 0);
}

// With a real process of another user (root only): a socket left open to everyone still takes
// no signal from another user.
TEST(PeerCheck, AProcessOfAnotherUserIsRefusedEvenThroughAnOpenSocket) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a process as another user";
    }
    // The folders are opened to everyone and the socket is made 0666, so file permissions do not
    // stop the other user. Only the listener's peer check can refuse it.
    ProcessSandbox box;
    ::chmod(box.root().c_str(), 0755);
    ::chmod(box.runtimeDir().c_str(), 0755);
    SingleInstance server(box.instancePaths());
    int handled = 0;
    ASSERT_TRUE(server.listen([&](const InstanceSignal&) { ++handled; }));
    ::chmod(box.instancePaths().socketFile.c_str(), 0666);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid must come before setuid, because after giving up root the process can no longer
        // change its group. Exit code 100 marks a failed drop, as distinct from a SignalResult
        // value.
        if (::setgid(testing::kNobody.gid) != 0 || ::setuid(testing::kNobody.uid) != 0) {
            ::_exit(100);
        }
        // The listener is root's, which this client expects: it sends, and must be refused.
        InstancePaths paths = box.instancePaths();
        paths.userId = 0;
        ::_exit(static_cast<int>(signalRunningInstance(paths, killSignal(), 2000)));
    }
    int status = -1;
    // waitpid with WNOHANG is polled inside waitUntil so this thread keeps serving the socket
    // while the child connects. A blocking waitpid would leave the child's connection unserved.
    waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, testing::kProcessWaitMs);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(SignalResult::NoAnswer));
    EXPECT_EQ(server.refusedPeers(), 1);
    EXPECT_EQ(handled, 0);
}

// privateFolderProblem returns an empty string for a folder that passes, otherwise a reason. Owner
// and mode must both match. Mode 0770 fails, and so does 01700, which shows that extra bits beyond
// 0700 are refused too.
TEST(InstanceFolder, OnlyAPrivateFolderOfTheUserPasses) {
    ProcessSandbox box;
    const uid_t me = ::geteuid();
    const auto folder = box.root() / "f";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(privateFolderProblem(folder, me), "");
    EXPECT_NE(privateFolderProblem(folder, me + 1).find("belongs to user id"), std::string::npos);
    ::chmod(folder.c_str(), 0770);
    EXPECT_NE(privateFolderProblem(folder, me).find("its mode is 0770"), std::string::npos);
    ::chmod(folder.c_str(), 01700);
    EXPECT_NE(privateFolderProblem(folder, me).find("its mode is 1700"), std::string::npos);
    ::chmod(folder.c_str(), 0700);
    std::filesystem::create_directory_symlink(folder, box.root() / "link");
    EXPECT_NE(privateFolderProblem(box.root() / "link", me).find("symbolic link"),
              std::string::npos);
    EXPECT_NE(privateFolderProblem(box.root() / "missing", me).find("cannot be read"),
              std::string::npos);
}

}  // namespace
}  // namespace quillmar
