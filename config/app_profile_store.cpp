// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/app_profile_store.h"

#include <charconv>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/ini_file.h"
#include "config/xdg_dirs.h"

namespace quillmar {

// An empty config home leaves file_ empty. Every read then returns its default and every write
// fails, just as with a default-constructed store.
AppProfileStore::AppProfileStore(const std::filesystem::path& configHome) {
    if (!configHome.empty()) {
        file_ = configHome / kCompanyFolder / kFileName;
    }
}

// When xdgConfigHome gives an empty path, the store behaves as one without a file.
AppProfileStore AppProfileStore::openDefault() {
    return AppProfileStore(xdgConfigHome());
}

std::string AppProfileStore::getString(std::string_view section, std::string_view entry,
                                       std::string_view defaultValue) const {
    if (file_.empty()) {
        return std::string(defaultValue);
    }
    // Each read and write opens its own CIniFile on the path, and the store keeps no file contents
    // between calls.
    return CIniFile(file_).GetString(section, entry, defaultValue);
}

bool AppProfileStore::writeString(std::string_view section, std::string_view entry,
                                  std::string_view value) const {
    // The folder is made only here, on a write, so reading never creates anything on disk.
    if (file_.empty() || !ensureFolder(file_.parent_path())) {
        return false;
    }
    return CIniFile(file_).WriteString(section, entry, value);
}

int AppProfileStore::getInt(std::string_view section, std::string_view entry,
                            int defaultValue) const {
    if (file_.empty()) {
        return defaultValue;
    }
    const auto raw = CIniFile(file_).Find(section, entry);
    if (!raw) {
        return defaultValue;
    }
    // Blanks are trimmed and one leading '+' is dropped, because from_chars takes a '-' sign but
    // not '+'. For example, " +42 " becomes "42" and gives 42.
    std::string_view text = trimBlanks(*raw);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The value counts only when from_chars used every character. "42x", a number out of int's
    // range or an empty text give the default.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return defaultValue;
    }
    return value;
}

bool AppProfileStore::writeInt(std::string_view section, std::string_view entry, int value) const {
    // The number is stored as plain decimal text, the form getInt reads back.
    return writeString(section, entry, std::to_string(value));
}

}  // namespace quillmar
