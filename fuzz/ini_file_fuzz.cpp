// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// INI files come from the program folder and from the user's folders, where anything may stand.
// Reads sections and keys of arbitrary file content, then writes one key and checks that the
// written value reads back and that the other keys kept their values. Each look-up reads the
// document from its start, so the keys checked are an even sample of at most 8 over the whole
// file: every input then costs time linear in its length, and the fuzzer passes a million inputs
// in minutes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_document.h"
#include "config/text_encoding.h"
#include "config/text_format.h"

namespace {

std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// At most `count` (2 or more) items spread evenly over the whole list, its first and last included.
template <typename T>
std::vector<T> evenSample(const std::vector<T>& all, std::size_t count) {
    if (all.size() <= count) {
        return all;
    }
    std::vector<T> sample;
    for (std::size_t i = 0; i < count; ++i) {
        sample.push_back(all[i * (all.size() - 1) / (count - 1)]);
    }
    return sample;
}

struct CheckedKey {
    std::string section;
    std::string key;
    std::string value;  // as the document first read it
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedText decoded = decodeTextFile(bytes);
    const IniDocument document = IniDocument::parse(decoded.text);
    check(document.text() == decoded.text);  // parsing alone changes nothing

    // 4 sections, 4 keys of each, 8 keys of those.
    std::vector<CheckedKey> checked;
    for (const std::string& section : evenSample(document.sections(), 4)) {
        for (const std::string& key : evenSample(document.keys(section), 4)) {
            checked.push_back({section, key, {}});
        }
    }
    checked = evenSample(checked, 8);
    for (CheckedKey& entry : checked) {
        const auto value = document.value(entry.section, entry.key);
        check(value.has_value());
        entry.value = *value;
        formatLanguageText(entry.value, std::int64_t{512});
    }

    // Write a key named and valued after the input's first bytes.
    const std::string_view head = bytes.substr(0, 16);
    const auto part = [head](std::size_t from, std::size_t count) {
        return from < head.size() ? std::string(head.substr(from, count)) : std::string{};
    };
    // Appended, not "S" + ...: GCC 12 warns falsely about prepending at -O3.
    const std::string section = std::string("S").append(part(0, 4));
    const std::string key = std::string("K").append(part(4, 4));
    const std::string value = part(8, 8);
    IniDocument edited = document;
    if (edited.setValue(section, key, value)) {
        const IniDocument reread = IniDocument::parse(edited.text());
        const std::string expected = withoutLineBreaks(value);
        const std::string writtenSection = withoutLineBreaks(trimBlanks(section));
        const std::string writtenKey = withoutLineBreaks(trimBlanks(key));
        const auto got = reread.value(writtenSection, writtenKey);
        check(got.has_value());
        // Reading trims blanks and one pair of enclosing quotation marks.
        std::string_view trimmed = trimBlanks(expected);
        if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
            trimmed.back() == trimmed.front()) {
            trimmed = trimmed.substr(1, trimmed.size() - 2);
        }
        check(*got == trimmed);
        for (const CheckedKey& other : checked) {
            if (!(equalsIgnoringCase(other.section, writtenSection) &&
                  equalsIgnoringCase(other.key, writtenKey))) {
                check(reread.value(other.section, other.key) == other.value);
            }
        }
        const std::string encoded = encodeTextFile(edited.text(), decoded.encoding);
        if (decoded.encoding != TextEncoding::Utf16LeWithBom) {
            check(decodeTextFile(encoded).text == edited.text());
        }
    }
    return 0;
}
