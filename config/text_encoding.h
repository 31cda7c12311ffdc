// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Conversion between the bytes of a text file and the UTF-8 text the program works with. INI files
// may come as UTF-8 (with or without a byte-order mark) or as UTF-16LE with a byte-order mark; a
// file is written back in the encoding it was read in.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LeWithBom };

struct DecodedText {
    std::string text;  // UTF-8, without byte-order mark
    TextEncoding encoding = TextEncoding::Utf8;
};

// Never fails: malformed UTF-16 becomes U+FFFD, UTF-8 bytes are kept as they are.
DecodedText decodeTextFile(std::string_view bytes);

// Malformed UTF-8 becomes U+FFFD when UTF-16 is asked for.
std::string encodeTextFile(std::string_view utf8, TextEncoding encoding);

}  // namespace quillmar
