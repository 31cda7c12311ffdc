// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 210 named events other programs of the session may open: "Quillmar_Event_Main_01" ...
// "Quillmar_Event_Main_210", kept as POSIX named semaphores. The program only creates them at
// start and removes them at shutdown; it never signals or waits on them.
//
// A process that was killed leaves them behind; the next start opens them as they are (nothing
// waits on them, so nothing can block) and removes them at its own shutdown.
#pragma once

#include <semaphore.h>

#include <string>
#include <vector>

namespace quillmar {

inline constexpr int kNamedEventCount = 210;
inline constexpr const char* kNamedEventPrefix = "Quillmar_Event_";

// "%sMain_%02d" with the prefix "Quillmar_Event_".
std::string namedEventName(int number);
std::string namedEventName(const std::string& prefix, int number);

// The prefix the program uses: "Quillmar_Event_", or $QUILLMAR_NAMED_EVENT_PREFIX when set (so
// tests that run the program side by side do not share one set of events).
std::string namedEventPrefix();

class NamedEvents {
public:
    NamedEvents() = default;
    ~NamedEvents();
    NamedEvents(const NamedEvents&) = delete;
    NamedEvents& operator=(const NamedEvents&) = delete;

    // Creates (or opens, when a killed run left them) every event it can; one that can't be made
    // is skipped.
    void create();
    void create(const std::string& prefix);
    // Closes and removes the events this process holds.
    void close();
    int created() const;

private:
    struct Event {
        std::string name;
        sem_t* handle;
    };
    std::vector<Event> events_;
};

}  // namespace quillmar
