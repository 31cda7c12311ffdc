// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Profile files read from the disk: only the bytes their header describes are read, so a file
// with a long tail, or a header that claims more than the file holds, costs no more than the
// file's own length in time and memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "store/image_format.h"
#include "store/settings_image.h"

namespace quillmar {

// What the import check and the read found.
struct ProfileFileReading {
    // 1 the file passed every check; 0 it is missing, shorter than 32832 bytes or failed a check;
    // -2 it can't be opened or read.
    int result = 0;
    // The check that failed (Size for a missing or unreadable file), Valid when result is 1.
    ProfileFileCheck check = ProfileFileCheck::Size;
    // The decoded file, when it passed and holds every byte its header describes.
    std::optional<ImageContent> content;
};

// The header checks, the bytes the header describes, the macro identifier check and the decode,
// from one read. The file is only read, so read-only files pass.
ProfileFileReading readCheckedProfileFile(const std::filesystem::path& path);

// The bytes the header describes (image, macro blocks, text area); nothing when the file can't be
// read, is shorter than 32832 bytes or than its header says, or claims more than 100 blocks.
std::optional<std::vector<std::uint8_t>> readDescribedBytes(const std::filesystem::path& path);

}  // namespace quillmar
