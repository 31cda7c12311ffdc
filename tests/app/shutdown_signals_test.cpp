// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// SIGTERM, SIGINT and SIGHUP reach the shutdown through the event loop, on this thread.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#include "app/shutdown_signals.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

TEST(ShutdownSignals, EachSignalReachesTheShutdownOnTheEventLoopsThread) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ShutdownSignals router;
        ASSERT_TRUE(router.installed());
        std::vector<int> received;
        std::thread::id where;
        router.watch([&](int number) {
            received.push_back(number);
            where = std::this_thread::get_id();
        });
        // Sent from another thread, as the kernel may deliver it to any thread.
        std::thread([signal] { ::kill(::getpid(), signal); }).join();
        EXPECT_TRUE(testing::waitUntil([&] { return !received.empty(); })) << signal;
        EXPECT_EQ(received, std::vector<int>{signal});
        EXPECT_EQ(where, std::this_thread::get_id());
    }
}

TEST(ShutdownSignals, ASignalBeforeTheEventLoopWatchesWaitsForIt) {
    ShutdownSignals router;
    ASSERT_TRUE(router.installed());
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    int calls = 0;
    int last = 0;
    router.watch([&](int number) {
        ++calls;
        last = number;
    });
    EXPECT_TRUE(testing::waitUntil([&] { return calls > 0; }));
    // Both came before anyone looked: one shutdown is asked for.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, SIGHUP);
}

TEST(ShutdownSignals, ASignalAfterWatchingStoppedWaitsForTheNextWatcher) {
    ShutdownSignals router;
    ASSERT_TRUE(router.installed());
    int old = 0;
    router.watch([&](int) { ++old; });
    router.stopWatching();
    ::raise(SIGINT);
    int next = 0;
    router.watch([&](int number) { next = number; });
    EXPECT_TRUE(testing::waitUntil([&] { return next != 0; }));
    EXPECT_EQ(next, SIGINT);
    EXPECT_EQ(old, 0);
}

TEST(ShutdownSignals, OnlyOneObjectOwnsTheHandlersAndTheDefaultsComeBack) {
    {
        ShutdownSignals first;
        ShutdownSignals second;
        EXPECT_TRUE(first.installed());
        EXPECT_FALSE(second.installed());
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace quillmar
