// Parsed INI files kept in memory for files that are read often and rarely change (the language
// files). A file is parsed again when its size or modification time changes, so an edited file is
// still seen at the next lookup. Safe to use from several threads.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ini_document.h"

namespace quillmar {

class IniFileCache {
public:
    // The value of the key; nullopt when the file, the section or the key is missing.
    std::optional<std::string> find(const std::filesystem::path& path, std::string_view section,
                                    std::string_view key);

private:
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        IniDocument document;
    };

    std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace quillmar
