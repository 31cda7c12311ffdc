// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The in-memory copy of everything the keyboard stores about key functions and macros, plus the
// launch-program paths and text blocks only the PC handles. One instance for the process; every
// read, change or replacement happens under its (recursive) lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "keys/key_function_record.h"
#include "keys/side_text.h"
#include "macros/macro_list.h"
#include "store/image_format.h"

namespace quillmar {

// Everything a profile file holds, decoded.
struct ImageContent {
    ImageBytes image{};
    MacroList macros;
    std::vector<SideText> sideTexts = std::vector<SideText>(kKeyFunctionRecordCount);

    // The bytes the side texts take packed into a text area: a text that several records share
    // counts once.
    std::uint32_t sideTextTotal() const;
    KeyFunctionRecord record(std::size_t block, std::size_t keyIndex) const;
    void setRecord(std::size_t block, std::size_t keyIndex, const KeyFunctionRecord& record);
};

// The default image: header for no macros and no texts, the device-info template, every record
// 0 except the G-key identifiers in the extra fields of block 0's slots 256..273.
ImageContent defaultImageContent(std::uint8_t flag = 0);

// The bytes the texts take in a text area, each stored text counted once.
std::uint32_t packedSideTextBytes(const std::vector<SideText>& texts);

// Packs the side texts of records of types 3 and 6 into one text area of packedSideTextBytes()
// bytes, writing each text's offset into its record's value field; records sharing a text get
// the offset of its one copy. Other entries are not packed (their bytes stay 0).
std::vector<std::uint8_t> packSideTexts(ImageBytes& image, const std::vector<SideText>& texts);

// The bytes of a profile file: header rewritten (flag 0), image, macro blocks, text area. The
// image's header and value fields are updated as they are written.
std::vector<std::uint8_t> encodeProfileFile(ImageContent& content);

// Decodes a profile file, checking every count and offset against the bytes that are there.
// Nothing when the file is shorter than its header says, has more than 100 macro blocks, or a
// macro identifier outside 1..100 or used twice. Texts outside the text area or without a
// terminator inside it are dropped, and so is a text that starts inside another one; records
// whose texts start at the same offset share one copy. So the texts decoded never hold more bytes
// than the text area, and time and memory are linear in the file's length.
std::optional<ImageContent> decodeProfileFile(std::span<const std::uint8_t> file);

class SettingsImage {
public:
    SettingsImage();

    std::recursive_mutex& mutex() const { return mutex_; }

    // The content; hold the lock while using it.
    ImageContent& content() { return content_; }
    const ImageContent& content() const { return content_; }

    // Builds the default image; kept in memory, or written to `path` and discarded.
    bool createDefaultImage(const std::optional<std::filesystem::path>& path, std::uint8_t flag,
                            bool keepInMemory);
    // Reads a profile file into a fresh image and takes it only when all of it was read; on
    // failure the image stays as it was.
    bool loadImageFile(const std::filesystem::path& path);
    // Writes the image as a profile file, atomically: on failure the old file stays.
    bool saveImageFile(const std::filesystem::path& path);
    void freeSideTexts();
    void freeMacroBlocks();
    void freeImage();
    // Takes a decoded image in one step.
    void replace(ImageContent content);
    // Counts up whenever the content is replaced or freed as a whole (a read of the keyboard, a
    // restored file), not on an edit: the edit history holds only edits of one content.
    std::uint64_t revision() const { return revision_.load(); }

private:
    mutable std::recursive_mutex mutex_;
    ImageContent content_;
    std::atomic<std::uint64_t> revision_{0};
};

// Reads a profile file with the checks above, and only the bytes its header describes (the
// header's own checks are not made: see readCheckedProfileFile for those).
std::optional<ImageContent> readProfileFile(const std::filesystem::path& path);

}  // namespace quillmar
