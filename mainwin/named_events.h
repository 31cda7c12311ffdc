// The 210 named events other programs of the session may open: "Quillmar_Event_Main_01" ...
// "Quillmar_Event_Main_210", kept as POSIX named semaphores. The program only creates them at
// start and removes them at shutdown; it never signals or waits on them.
#pragma once

#include <semaphore.h>

#include <string>
#include <vector>

namespace quillmar {

inline constexpr int kNamedEventCount = 210;

// "%sMain_%02d" with the prefix "Quillmar_Event_".
std::string namedEventName(int number);

class NamedEvents {
public:
    NamedEvents() = default;
    ~NamedEvents();
    NamedEvents(const NamedEvents&) = delete;
    NamedEvents& operator=(const NamedEvents&) = delete;

    // Creates every event it can; one that can't be made is skipped.
    void create();
    // Closes and removes the events this process created.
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
