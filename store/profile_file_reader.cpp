// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/profile_file_reader.h"

#include <array>
#include <fstream>
#include <system_error>

namespace quillmar {
namespace {

// An open file and its length; a missing file or a folder has no length.
struct OpenFile {
    // The stream is opened only after the size is known; both are filled by openFile, and the size
    // later bounds how much the header may ask to be read.
    std::ifstream in;
    std::uint64_t size = 0;
};

// Missing covers a path that is not a regular file and a size that can't be read; Unreadable is a
// regular file whose stream fails to open. Callers map them to 0 and -2.
enum class OpenResult { Opened, Missing, Unreadable };

// The error_code overloads turn a missing path, a folder or a filesystem error into false or a set
// code instead of an exception.
OpenResult openFile(const std::filesystem::path& path, OpenFile& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return OpenResult::Missing;
    }
    file.size = std::filesystem::file_size(path, ec);
    if (ec) {
        return OpenResult::Missing;
    }
    file.in.open(path, std::ios::binary);
    // The stream's bool is false when the open set failbit.
    return file.in ? OpenResult::Opened : OpenResult::Unreadable;
}

// A short file is not an error to the stream, so success is judged by gcount: fewer bytes than
// asked, a failed read or an end of file all return false. A count of 0 returns true.
bool readExactly(std::ifstream& in, std::uint8_t* to, std::size_t count) {
    in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// The rest of the described bytes after the header already read; false when the file is shorter
// than its header says or a read fails.
bool readBody(OpenFile& file, const std::array<std::uint8_t, kImageHeaderSize>& head,
              std::vector<std::uint8_t>& bytes) {
    // Compared with the real file length before anything is allocated, so a header claiming more
    // than the file holds costs no memory.
    const std::uint64_t length = describedFileLength(head);
    if (length > file.size) {
        return false;
    }
    // The header is copied in first so the buffer holds the described file from offset 0; resize
    // zero-fills the rest, which the read then overwrites.
    bytes.assign(head.begin(), head.end());
    bytes.resize(static_cast<std::size_t>(length));
    return readExactly(file.in, bytes.data() + kImageHeaderSize, bytes.size() - kImageHeaderSize);
}

}  // namespace

ProfileFileReading readCheckedProfileFile(const std::filesystem::path& path) {
    OpenFile file;
    switch (openFile(path, file)) {
        case OpenResult::Missing:
            return {0, ProfileFileCheck::Size, std::nullopt};
        case OpenResult::Unreadable:
            return {-2, ProfileFileCheck::Size, std::nullopt};
        case OpenResult::Opened:
            break;
    }
    // A file too short for the image is treated like a missing one: result 0, check Size, no
    // prompt from the store.
    if (file.size < kImageSize) {
        return {0, ProfileFileCheck::Size, std::nullopt};
    }
    std::array<std::uint8_t, kImageHeaderSize> head{};
    if (!readExactly(file.in, head.data(), head.size())) {
        return {-2, ProfileFileCheck::Size, std::nullopt};
    }
    // The header is checked against the file's real length; any failed check returns 0 with that
    // check named.
    if (const ProfileFileCheck check = checkProfileHeader(head, file.size);
        check != ProfileFileCheck::Valid) {
        return {0, check, std::nullopt};
    }
    std::vector<std::uint8_t> bytes;
    if (!readBody(file, head, bytes)) {
        // The header passed; the blocks or texts it describes are not all there.
        return {1, ProfileFileCheck::Valid, std::nullopt};
    }
    // Run on the full described bytes, since the identifiers are in the macro blocks that follow
    // the header.
    if (checkMacroBlockIdentifiers(bytes) != ProfileFileCheck::Valid) {
        return {0, ProfileFileCheck::MacroIdentifiers, std::nullopt};
    }
    return {1, ProfileFileCheck::Valid, decodeProfileFile(bytes)};
}

// Unlike readCheckedProfileFile, no header check runs here: only the macro count and the described
// length are bounded.
std::optional<std::vector<std::uint8_t>> readDescribedBytes(const std::filesystem::path& path) {
    OpenFile file;
    if (openFile(path, file) != OpenResult::Opened || file.size < kImageSize) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kImageHeaderSize> head{};
    if (!readExactly(file.in, head.data(), head.size()) ||
        readU16(head, kHeaderMacroCountOffset) > kMaxImportedMacroBlocks) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!readBody(file, head, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// Used when loading the settings image; the decode repeats its own count, length and identifier
// checks, so it can still return nothing.
std::optional<ImageContent> readProfileFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = readDescribedBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeProfileFile(*bytes);
}

}  // namespace quillmar
