/*
 * Runs a callback in a forked child that gives up root, and brings the text it returns back to the
 * parent through a pipe. The parent reads to end of file, then reaps the child, so a failed rights
 * drop (exit 3), a short write (exit 4) or an abnormal end all become nullopt. The second helper
 * sets mode 0755 on a folder and on each parent above it, stopping at a given top.
 */
#include "unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace quillmar::testing {

namespace {

// Loops because write may take only part of the text; EINTR retries the same piece, while a zero
// or failed write gives up with false.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A process that is not root has nothing to drop. Otherwise the supplementary groups and the gid
// go before the uid, because once setuid leaves root the other two calls would be refused; the
// final geteuid check confirms the switch took.
bool dropRights() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
           ::setuid(kUnprivilegedId) == 0 && ::geteuid() == kUnprivilegedId;
}

}  // namespace

std::optional<std::string> runUnprivileged(const std::function<std::string()>& body) {
    std::array<int, 2> fds{};
    if (::pipe(fds.data()) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    // Only the child runs this branch. _exit ends it without running the parent's atexit handlers
    // or flushing its copied stdio buffers.
    if (child == 0) {
        ::close(fds[0]);
        if (!dropRights()) {
            ::_exit(3);
        }
        const bool sent = writeAll(fds[1], body());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    // The pipe is drained to end of file before waitpid, so a child whose text is larger than the
    // pipe can hold is never left blocked while the parent waits for it.
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit with status 0 counts; an empty string from body still comes back as an
    // empty string, not as nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

void openForEveryone(const std::string& folder, const std::string& top) {
    std::filesystem::path path = folder;
    const std::filesystem::path end = top;
    for (;;) {
        ::chmod(path.c_str(), 0755);
        // Stops at top, at a path with no parent, or at the root, where parent_path equals the
        // path. The comparison is lexical, so top must be spelled as a prefix of folder, or the
        // walk carries on to the root. chmod failures are ignored.
        if (path == end || !path.has_parent_path() || path.parent_path() == path) {
            break;
        }
        path = path.parent_path();
    }
}

}  // namespace quillmar::testing
