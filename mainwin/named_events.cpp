/*
 * Creates the numbered POSIX named semaphores, keeping each one that opened, and closes and
 * unlinks just those on close or destruction; close empties the list, so a second call does
 * nothing.
 */
#include "mainwin/named_events.h"

#include <fcntl.h>

#include <cstdio>

namespace quillmar {

std::string namedEventName(int number) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%sMain_%02d", "Quillmar_Event_", number);
    return buffer;
}

NamedEvents::~NamedEvents() {
    close();
}

void NamedEvents::create() {
    for (int k = 1; k <= kNamedEventCount; ++k) {
        const std::string name = "/" + namedEventName(k);
        // Starts at count 0 when new; without O_EXCL an existing semaphore of that name is opened
        // too.
        sem_t* handle = ::sem_open(name.c_str(), O_CREAT, 0600, 0U);
        if (handle != SEM_FAILED) {
            events_.push_back(Event{name, handle});
        }
    }
}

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
