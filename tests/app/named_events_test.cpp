// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 210 named events as POSIX named semaphores: their names, made at start, removed at
// shutdown, and a set left by a killed run taken over without blocking.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <string>

#include "qt/main_window/named_events.h"

namespace quillmar {
namespace {

// A prefix of this test run only, so the program's real events (and other tests) are untouched.
std::string testPrefix() {
    return "QuillmarTest" + std::to_string(::getpid()) + "_Event_";
}

bool exists(const std::string& name) {
    sem_t* handle = ::sem_open(("/" + name).c_str(), 0);
    if (handle == SEM_FAILED) {
        return false;
    }
    ::sem_close(handle);
    return true;
}

TEST(NamedEvents, NamesFollowThePatternWithTwoDigitsAtLeast) {
    EXPECT_EQ(namedEventName(1), "Quillmar_Event_Main_01");
    EXPECT_EQ(namedEventName(9), "Quillmar_Event_Main_09");
    EXPECT_EQ(namedEventName(100), "Quillmar_Event_Main_100");
    EXPECT_EQ(namedEventName(210), "Quillmar_Event_Main_210");
    EXPECT_EQ(namedEventName("P_", 7), "P_Main_07");
}

TEST(NamedEvents, MadeAtStartAndRemovedAtShutdown) {
    const std::string prefix = testPrefix();
    {
        NamedEvents events;
        events.create(prefix);
        EXPECT_EQ(events.created(), kNamedEventCount);
        EXPECT_TRUE(exists(namedEventName(prefix, 1)));
        EXPECT_TRUE(exists(namedEventName(prefix, 210)));
        events.close();
        EXPECT_EQ(events.created(), 0);
    }
    for (int k = 1; k <= kNamedEventCount; ++k) {
        EXPECT_FALSE(exists(namedEventName(prefix, k))) << k;
    }
}

TEST(NamedEvents, ASetLeftBehindIsTakenOverAndRemoved) {
    const std::string prefix = testPrefix();
    // What a killed run leaves: the events, one of them even signalled.
    for (int k = 1; k <= kNamedEventCount; ++k) {
        sem_t* handle = ::sem_open(("/" + namedEventName(prefix, k)).c_str(), O_CREAT, 0600, 0U);
        ASSERT_NE(handle, SEM_FAILED);
        if (k == 5) {
            ::sem_post(handle);
        }
        ::sem_close(handle);
    }
    NamedEvents events;
    events.create(prefix);
    EXPECT_EQ(events.created(), kNamedEventCount);
    events.close();
    EXPECT_FALSE(exists(namedEventName(prefix, 5)));
}

TEST(NamedEvents, ThePrefixComesFromTheEnvironmentWhenSet) {
    ::unsetenv("QUILLMAR_NAMED_EVENT_PREFIX");
    EXPECT_EQ(namedEventPrefix(), "Quillmar_Event_");
    ::setenv("QUILLMAR_NAMED_EVENT_PREFIX", "T_", 1);
    EXPECT_EQ(namedEventPrefix(), "T_");
    ::unsetenv("QUILLMAR_NAMED_EVENT_PREFIX");
}

}  // namespace
}  // namespace quillmar
