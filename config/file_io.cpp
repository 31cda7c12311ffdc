// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace quillmar {

namespace {

// Closes a descriptor on every path out of the write.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    // Closing an already closed descriptor reports success, which lets the destructor call close
    // again after an explicit close.
    bool close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        // The descriptor is forgotten even when ::close fails, so it is never closed twice.
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// write may take only part of the bytes, so the loop repeats with the rest. A call cut short by a
// signal (EINTR) is retried.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write that took nothing ends the loop with a failure instead of spinning forever.
        if (written == 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A symbolic link is resolved so that the rename replaces the file it points to rather than the
// link. If resolving fails, the link path itself is used.
std::filesystem::path resolveTarget(const std::filesystem::path& target) {
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::canonical(target, ec);
        if (!ec) {
            return resolved;
        }
    }
    return target;
}

void syncFolder(const std::filesystem::path& folder) {
    // A target given as a bare file name has an empty parent path, so the current folder "." is
    // synced instead.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename itself already happened
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Directories are rejected after opening, since read on one cannot return file contents.
    if (::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeFileAtomically(const std::filesystem::path& requestedTarget, std::string_view bytes) {
    const std::filesystem::path target = resolveTarget(requestedTarget);
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    // A directory at the target is never replaced.
    if (std::filesystem::is_directory(target, ec)) {
        return false;
    }

    // The counter is shared by every call in the process and is atomic, so concurrent writers
    // build different names. For example, target "a.ini", pid 4242 and counter 7 give
    // ".a.ini.tmp-4242-7".
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Built with append: GCC 12 warns falsely about "." + std::string at -O3.
        std::string name(1, '.');
        name.append(target.filename().string());
        name.append(".tmp-");
        name.append(std::to_string(::getpid()));
        name.push_back('-');
        name.append(std::to_string(counter++));
        temporary = folder / name;
        // O_EXCL makes open fail on a name that already exists instead of reusing that file.
        // EEXIST moves on to the next counter, for up to 100 names.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    FileDescriptor file(fd);

    struct stat existing {};
    // The existing target's permission bits are copied to the new file. A new target gets 0666
    // reduced by the umask.
    const bool keepMode = ::stat(target.c_str(), &existing) == 0;
    const bool written = writeAll(file.get(), bytes) &&
                         (!keepMode || ::fchmod(file.get(), existing.st_mode & 07777) == 0) &&
                         ::fsync(file.get()) == 0;
    // The close result is checked on its own because close can report a write error. On any
    // failure the temporary file is unlinked and the target is left untouched.
    if (!file.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable.
    syncFolder(folder);
    return true;
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty()) {
        return false;
    }
    if (std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    const std::filesystem::path parent = folder.parent_path();
    // Parents are created first, recursively. The parent != folder test stops at the root, whose
    // parent is itself.
    if (!parent.empty() && parent != folder && !ensureFolder(parent)) {
        return false;
    }
    // EEXIST is tolerated because another process may have created the folder in the meantime.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // The folder is checked again because EEXIST can also come from a file with that name.
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace quillmar
