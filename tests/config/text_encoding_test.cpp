// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

using namespace std::string_literals;

// Valid UTF-8 with no byte order mark passes through unchanged and is tagged Utf8.
TEST(TextEncoding, PlainUtf8IsTakenAsItIs) {
    const auto decoded = decodeTextFile("[A]\nK=\xE4\xB8\xAD\n");
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
    EXPECT_EQ(decoded.text, "[A]\nK=\xE4\xB8\xAD\n");
}

TEST(TextEncoding, Utf8ByteOrderMarkIsRemovedAndRemembered) {
    const auto decoded = decodeTextFile("\xEF\xBB\xBF[A]");
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8WithBom);
    EXPECT_EQ(decoded.text, "[A]");
    // Encoding with the remembered Utf8WithBom puts the mark back, so a read followed by a write
    // keeps the file's bytes.
    EXPECT_EQ(encodeTextFile(decoded.text, decoded.encoding), "\xEF\xBB\xBF[A]");
}

// The FF FE mark selects UTF-16 little-endian. The text comes out as UTF-8, and encoding with the
// same tag reproduces the input bytes exactly, surrogate pair included.
TEST(TextEncoding, Utf16LittleEndianWithByteOrderMark) {
    // "中=😀" : U+4E2D, '=', U+1F600 as a surrogate pair.
    const std::string bytes = "\xFF\xFE\x2D\x4E\x3D\x00\x3D\xD8\x00\xDE"s;
    const auto decoded = decodeTextFile(bytes);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf16LeWithBom);
    EXPECT_EQ(decoded.text, "\xE4\xB8\xAD=\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeTextFile(decoded.text, decoded.encoding), bytes);
}

TEST(TextEncoding, MalformedUtf16BecomesReplacementCharacters) {
    // A lone high surrogate, a lone low surrogate, then an odd trailing byte.
    const std::string bytes = "\xFF\xFE\x00\xD8\x41\x00\x00\xDC\x42"s;
    // Each lone surrogate becomes one U+FFFD (EF BF BD in UTF-8) and the 'A' between them
    // survives; the expected text holds nothing for the odd last byte.
    EXPECT_EQ(decodeTextFile(bytes).text,
              "\xEF\xBF\xBD"
              "A\xEF\xBF\xBD");
}

TEST(TextEncoding, MalformedUtf8IsReplacedWhenWritingUtf16) {
    const std::string encoded = encodeTextFile("A\xFF\xC3", TextEncoding::Utf16LeWithBom);
    // 'A' is written as 41 00. The stray FF byte and the unfinished sequence starting C3 each
    // become U+FFFD, written FD FF in little-endian order.
    EXPECT_EQ(encoded, "\xFF\xFE\x41\x00\xFD\xFF\xFD\xFF"s);
}

TEST(TextEncoding, EmptyFile) {
    // Empty input has no mark to find and defaults to plain Utf8.
    const auto decoded = decodeTextFile("");
    EXPECT_EQ(decoded.text, "");
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
}

}  // namespace
}  // namespace quillmar
