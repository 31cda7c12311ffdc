// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_file_cache.h"

#include <sys/stat.h>

#include "config/file_io.h"
#include "config/text_encoding.h"

namespace quillmar {

// Gathers device, inode, size and the modification and change times in nanoseconds. Any field that
// differs from the stored stamp forces a new read. A failed stat, such as for a missing file,
// gives nullopt.
std::optional<IniFileCache::FileStamp> IniFileCache::stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // For example, 2 s and 5 ns gives 2000000005.
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

std::optional<std::string> IniFileCache::find(const std::filesystem::path& path,
                                              std::string_view section, std::string_view key) {
    // The stamp is taken before the lock, so stat runs without holding the mutex.
    const std::optional<FileStamp> stamp = stampOf(path);
    std::lock_guard lock(mutex_);
    // A file that can no longer be stat'ed loses its entry, so its old table is never served.
    if (!stamp) {
        entries_.erase(path);
        return std::nullopt;
    }
    auto it = entries_.find(path);
    // The entry is built again when it is absent or when any stamp field changed.
    if (it == entries_.end() || it->second.stamp != *stamp) {
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) {
            entries_.erase(path);
            return std::nullopt;
        }
        // Counts only reads that succeeded and were parsed.
        ++reads_;
        Entry entry{*stamp, IniTable::parse(decodeTextFile(*bytes).text)};
        it = entries_.insert_or_assign(path, std::move(entry)).first;
    }
    return it->second.table.value(section, key);
}

std::size_t IniFileCache::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

}  // namespace quillmar
