// One running program per user. The first start holds a lock file and listens on a local socket,
// both in $XDG_RUNTIME_DIR (private to the user); a later start sends the first one a signal (a
// message number and its tag) and ends. The first instance accepts only the signals a second
// start or another program of the user may send: OPEN, KILL and the commands 32779 (exit), 32780
// (firmware update) and 32784 (tray tooltip refresh); anything else is answered "refused".
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "shell/ui/ui_ids.h"

namespace quillmar {

struct InstanceSignal {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    bool operator==(const InstanceSignal&) const = default;
};

InstanceSignal openSignal();
InstanceSignal killSignal();
InstanceSignal commandSignal(int command);

// True for the signals the running instance acts on.
bool isAcceptedSignal(const InstanceSignal& signal);

// Wire form: the message as 4 bytes and the tag as 8 bytes, little-endian.
inline constexpr std::size_t kSignalSize = 12;
std::array<std::uint8_t, kSignalSize> encodeSignal(const InstanceSignal& signal);
InstanceSignal decodeSignal(const std::array<std::uint8_t, kSignalSize>& bytes);

// Answers of the running instance.
inline constexpr std::uint8_t kSignalHandled = 1;
inline constexpr std::uint8_t kSignalRefused = 0;

struct InstancePaths {
    std::filesystem::path lockFile;
    std::filesystem::path socketFile;
};

// "$XDG_RUNTIME_DIR/RQ40P17C-TK7400QX.lock" and ".socket"; without $XDG_RUNTIME_DIR a folder
// "quillmar-<uid>" (mode 0700) in the temporary folder serves.
InstancePaths defaultInstancePaths();

enum class SignalResult {
    NoInstance,  // nobody listens: no running instance (or a stale socket)
    Handled,     // the running instance handled the signal
    Refused,     // it answered that it does not take this signal
    NoAnswer,    // it was found but gave no answer in time
};

// Sends one signal to the running instance and waits for its answer: the instance handles it on
// its window thread before answering, so the caller knows it was done.
SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs = 5000);

class SingleInstance {
public:
    using Handler = std::function<void(const InstanceSignal&)>;

    explicit SingleInstance(InstancePaths paths);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to take the lock; false when a live process holds it. A stale lock (its process is
    // gone) is taken over.
    bool tryLock();
    bool locked() const;

    // Listens for signals (removing a stale socket first). The socket is made mode 0600.
    bool listen(Handler handler);
    bool listening() const;

    // Stops listening, removes the socket and gives the lock back.
    void release();

    const InstancePaths& paths() const { return paths_; }

private:
    void acceptConnection();

    InstancePaths paths_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QObject> clients_;  // accepted connections, until they close
    Handler handler_;
};

}  // namespace quillmar
