// One running program per user. The first start holds a lock file and listens on a local socket,
// both in $XDG_RUNTIME_DIR (private to the user); a later start sends the first one a signal (a
// message number and its tag) and ends. The first instance accepts only the signals a second
// start or another program of the user may send: OPEN, KILL and the commands 32779 (exit), 32780
// (firmware update) and 32784 (tray tooltip refresh); anything else is answered "refused".
//
// The lock is an flock() on the lock file, so the kernel gives it back when its holder dies
// however it dies: only a dead holder's lock is taken over. Both ends of every connection check
// that the other end belongs to the same user (SO_PEERCRED).
#pragma once

#include <sys/types.h>
#include <QLocalServer>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
    // The user whose instance this is: the only peer either end talks to.
    uid_t userId = 0;
    // Why the folder may not hold the lock and the socket ("" when it may).
    std::string folderProblem;
};

// "$XDG_RUNTIME_DIR/RQ40P17C-TK7400QX.lock" and ".socket". Without $XDG_RUNTIME_DIR a folder
// "quillmar-<uid>" in the temporary folder serves; it is made with mode 0700 when missing, and
// must be a real folder (not a symbolic link) owned by the user with mode 0700, else
// `folderProblem` says what is wrong.
InstancePaths defaultInstancePaths();

// "" when `folder` is a folder, not a symbolic link, owned by `user`, with mode 0700; else what
// is wrong with it, for the user.
std::string privateFolderProblem(const std::filesystem::path& folder, uid_t user);

enum class SignalResult {
    NoInstance,       // nobody listens (no running instance, or a stale socket)
    Handled,          // the running instance handled the signal
    Refused,          // it answered that it does not take this signal
    NoAnswer,         // it was found but gave no answer in time
    ForeignListener,  // the socket is served by another user's process: nothing was sent
    NotListening,     // a live process holds the lock but did not listen in time
    LockFailed,       // the lock file could not be made or opened
};

// Sends one signal to the running instance and waits for its answer: the instance handles it on
// its window thread before answering, so the caller knows it was done.
SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs = 5000);

// How long a start waits for a lock holder that does not listen yet (it may be starting).
struct ConnectRetry {
    int attempts = 100;
    std::chrono::milliseconds pause{50};
};

enum class LockResult {
    Locked,  // this object holds the lock
    Held,    // a live process holds it
    Failed,  // it could not be made or opened: lockError() says why
};

class SingleInstance {
public:
    using Handler = std::function<void(const InstanceSignal&)>;

    explicit SingleInstance(InstancePaths paths);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to take the lock without waiting. A lock whose holder is gone is free.
    LockResult tryLock();
    bool locked() const { return lockFd_ >= 0; }
    const std::string& lockError() const { return lockError_; }

    // Sends the signal to the lock's holder. While the holder does not listen yet (it may still
    // be starting) this tries again, as `retry` says; when the lock turns out to be free (there
    // is no running instance, or its holder died) this object takes it and the result is
    // NoInstance. NotListening when the holder never listened; LockFailed when the lock file
    // could not be opened.
    SignalResult signalHolder(const InstanceSignal& signal, const ConnectRetry& retry = {});

    // Listens for signals (removing a stale socket first). The socket is made mode 0600, and a
    // connection from another user is refused and told on standard error.
    bool listen(Handler handler);
    bool listening() const;
    // Connections refused because their peer was another user (tests).
    int refusedPeers() const { return refusedPeers_; }

    // Stops listening, removes the socket and gives the lock back.
    void release();

    const InstancePaths& paths() const { return paths_; }

private:
    void acceptConnection();
    void unlock();

    InstancePaths paths_;
    int lockFd_ = -1;
    std::string lockError_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QObject> clients_;  // accepted connections, until they close
    Handler handler_;
    int refusedPeers_ = 0;
};

}  // namespace quillmar
