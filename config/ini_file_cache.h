// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Parsed INI files kept in memory for files that are read often and rarely change (the language
// and skin files): each is read and parsed once, and a lookup is a search in its table. A file is
// read again when it is replaced or changed (another inode, size, modification or change time),
// so an edited file is still seen at the next lookup. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "config/ini_table.h"

namespace quillmar {

class IniFileCache {
public:
    // The value of the key; nullopt when the file, the section or the key is missing.
    std::optional<std::string> find(const std::filesystem::path& path, std::string_view section,
                                    std::string_view key);

    // How many times a file was read and parsed (for tests and measurements).
    std::size_t reads() const;

private:
    // What tells that the file on disk is no longer the one that was parsed.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        IniTable table;
    };
    static std::optional<FileStamp> stampOf(const std::filesystem::path& path);

    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    std::size_t reads_ = 0;
};

}  // namespace quillmar
