// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/profile_file_verdict.h"

#include <algorithm>

#include "store/image_format.h"
#include "store/profile_file_reader.h"

namespace quillmar {

namespace {

// Taken by value so the decoded content can be moved into the verdict rather than copied.
ProfileFileVerdict verdictOf(ProfileFileReading reading) {
    ProfileFileVerdict verdict;
    if (reading.result == -2) {
        verdict.check = "open";
        verdict.reason = "the file can't be opened for reading";
        return verdict;
    }
    // The check's text has the form "name: explanation"; the name is the part before the first
    // colon with spaces made underscores, e.g. "header length: ..." gives "header_length". Without
    // a colon, npos keeps the whole text. The reason keeps the full text.
    if (reading.result != 1) {
        // "name: explanation"
        const std::string_view text = profileFileCheckName(reading.check);
        const std::size_t colon = text.find(':');
        verdict.check = std::string(text.substr(0, colon));
        std::replace(verdict.check.begin(), verdict.check.end(), ' ', '_');
        verdict.reason = std::string(text);
        return verdict;
    }
    // Result 1 without content: the header and identifiers passed but readBody came up short.
    if (!reading.content) {
        verdict.check = "content";
        verdict.reason =
            "content: the file is shorter than its header says, or it can't be read completely";
        return verdict;
    }
    verdict.content = std::move(reading.content);
    verdict.valid = true;
    return verdict;
}

}  // namespace

// This form also records the store's lastCheck and may show PROFILE_FORMAT_ERROR.
ProfileFileVerdict checkProfileFile(ProfileStore& store, const std::filesystem::path& path) {
    return verdictOf(store.checkAndReadProfileFile(path));
}

ProfileFileVerdict checkProfileFile(const std::filesystem::path& path) {
    return verdictOf(readCheckedProfileFile(path));
}

}  // namespace quillmar
