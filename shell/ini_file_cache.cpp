/*
 * Answers INI lookups from a map of parsed documents keyed by path. Each call compares the file's
 * current size and modification time with the cached entry and parses the file again on any
 * difference. It erases the entry when the file can no longer be stat'ed or read.
 */
#include "shell/ini_file_cache.h"

#include <system_error>

#include "shell/file_io.h"
#include "shell/text_encoding.h"

namespace quillmar {

std::optional<std::string> IniFileCache::find(const std::filesystem::path& path,
                                              std::string_view section, std::string_view key) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::filesystem::file_time_type modified =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    // The filesystem is queried before the mutex is taken, so only the map work is serialized
    // between threads.
    std::lock_guard lock(mutex_);
    if (ec) {
        entries_.erase(path);
        return std::nullopt;
    }
    auto it = entries_.find(path);
    if (it == entries_.end() || it->second.size != size || it->second.modified != modified) {
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) {
            entries_.erase(path);
            return std::nullopt;
        }
        Entry entry{modified, size, IniDocument::parse(decodeTextFile(*bytes).text)};
        it = entries_.insert_or_assign(path, std::move(entry)).first;
    }
    return it->second.document.value(section, key);
}

}  // namespace quillmar
