// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/text_encoding.h"

#include <cstdint>

namespace quillmar {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr char32_t kReplacement = 0xFFFD;

// Chooses one to four bytes by range; U+00E9 gives 0xC0|0x03 = C3, then 0x80|0x29 = A9. Both
// callers pass only code points up to 0x10FFFF and never a surrogate.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Each 16-bit unit is written low byte first. U+1F600 gives v = 0xF600, high unit 0xD800 + 0x3D =
// 0xD83D, low unit 0xDC00 + 0x200 = 0xDE00.
void appendUtf16Le(std::string& out, char32_t cp) {
    auto unit = [&out](std::uint32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    };
    if (cp < 0x10000) {
        unit(cp);
    } else {
        const std::uint32_t v = cp - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    }
}

std::string utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;  // an odd last byte is dropped
    // A unit is read little-endian, low byte first.
    auto unitAt = [&bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unitAt(i);
        // A high surrogate followed by a low one forms one code point: 0xD83D, 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both units are then consumed.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone low surrogate, or a high one with no low one after it, becomes U+FFFD. Only that
        // one unit is consumed, so the next unit is decoded on its own.
        if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD for one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byteAt = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must ensure that i is below text.size().
    const unsigned char lead = byteAt(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The high bits of the lead byte give the length. A continuation byte (10xxxxxx) or a byte of
    // 0xF8 or above used as a lead falls through to the replacement.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off at the end of the text gives a replacement for its lead byte; the bytes
    // after it are then read again as leads.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byteAt(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values above 0x10FFFF and
    // surrogates. Each failure consumes only the lead byte, so decoding picks up again at the next
    // byte.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

}  // namespace

DecodedText decodeTextFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LeBom)) {
        return {utf16LeToUtf8(bytes.substr(kUtf16LeBom.size())), TextEncoding::Utf16LeWithBom};
    }
    if (bytes.starts_with(kUtf8Bom)) {
        return {std::string(bytes.substr(kUtf8Bom.size())), TextEncoding::Utf8WithBom};
    }
    // Text with no byte-order mark is taken as UTF-8 and is not checked.
    return {std::string(bytes), TextEncoding::Utf8};
}

std::string encodeTextFile(std::string_view utf8, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return std::string(utf8);
        case TextEncoding::Utf8WithBom:
            return std::string(kUtf8Bom) + std::string(utf8);
        case TextEncoding::Utf16LeWithBom:
            // UTF-16 is built by the code below the switch.
            break;
    }
    std::string out(kUtf16LeBom);
    out.reserve(2 + utf8.size() * 2);
    // nextCodePoint always moves i forward by at least one byte, so the loop ends.
    for (std::size_t i = 0; i < utf8.size();) {
        appendUtf16Le(out, nextCodePoint(utf8, i));
    }
    return out;
}

}  // namespace quillmar
