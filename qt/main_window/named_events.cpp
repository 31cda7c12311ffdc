// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/named_events.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

namespace quillmar {

// The number gets at least two digits: 7 gives "Main_07", 210 gives "Main_210", appended to the
// prefix.
std::string namedEventName(const std::string& prefix, int number) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "Main_%02d", number);
    return prefix + buffer;
}

std::string namedEventName(int number) {
    return namedEventName(kNamedEventPrefix, number);
}

// A set but empty variable counts as unset and falls back to the default prefix.
std::string namedEventPrefix() {
    const char* value = std::getenv("QUILLMAR_NAMED_EVENT_PREFIX");
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(kNamedEventPrefix);
}

NamedEvents::~NamedEvents() {
    close();
}

void NamedEvents::create() {
    create(namedEventPrefix());
}

// Each name gets the leading "/" named semaphores need, starting at count 0; failures are skipped,
// so created() can be below 210.
void NamedEvents::create(const std::string& prefix) {
    for (int k = 1; k <= kNamedEventCount; ++k) {
        const std::string name = "/" + namedEventName(prefix, k);
        // Without O_EXCL: events a killed run left behind are taken over as they are.
        sem_t* handle = ::sem_open(name.c_str(), O_CREAT, 0600, 0U);
        if (handle != SEM_FAILED) {
            events_.push_back(Event{name, handle});
        }
    }
}

// Clearing the list makes a second call, such as the destructor's after shutdown, do nothing.
void NamedEvents::close() {
    for (const Event& event : events_) {
        ::sem_close(event.handle);
        ::sem_unlink(event.name.c_str());
    }
    events_.clear();
}

int NamedEvents::created() const {
    return static_cast<int>(events_.size());
}

}  // namespace quillmar
