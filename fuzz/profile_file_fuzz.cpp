// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a profile file: the import check, the checked decode, then a save of what
// decoded and a decode of that. Nothing may crash or read outside the file; a decode is refused
// exactly when the file is short, has more than 100 macro blocks or bad macro identifiers; what
// decodes holds no more side-text bytes than the text area, and saves to a valid file no longer
// than the input that decodes to the same macros, every text kept by its record. (A record of
// type 3 or 6 without a text keeps its value, as the format has it, so it may find a text there
// after the save: the texts are compared one way.)
//
// Inputs must be large enough to hold an image and a text area, and a decoder that multiplies its
// input (2048 records sharing one text, say) must be a finding, not just slow: unless given on
// the command line, the target runs with -max_len=400000 and -malloc_limit_mb=64.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "store/image_format.h"
#include "store/settings_image.h"

namespace {

using namespace quillmar;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool validMacros(const MacroList& macros) {
    std::array<bool, kMaxMacroIdentifier + 1> used{};
    for (const MacroBlock& macro : macros) {
        if (macro.identifier < 1 || macro.identifier > kMaxMacroIdentifier ||
            used[macro.identifier] || macro.cycles < 1 || macro.actions.size() > kMaxMacroActions ||
            macro.name.size() > kMaxMacroNameLength) {
            return false;
        }
        used[macro.identifier] = true;
    }
    return true;
}

}  // namespace

// Default flags, put before the command line's so that those given there win.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static std::string maxLen = "-max_len=400000";
    static std::string mallocLimit = "-malloc_limit_mb=64";
    args.assign(*argv, *argv + 1);
    args.push_back(maxLen.data());
    args.push_back(mallocLimit.data());
    args.insert(args.end(), *argv + 1, *argv + *argc);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer and the replay both hand over a buffer of exactly `size` bytes: a read beyond the
    // file is a read beyond its allocation.
    const std::span<const std::uint8_t> file(data, size);
    const ProfileFileCheck header = checkProfileHeader(file, size);
    const std::optional<ImageContent> loaded = decodeProfileFile(file);
    if (size < kImageSize) {
        check(!loaded && header == ProfileFileCheck::Size);
        return 0;
    }
    const std::size_t macroCount = readU16(file, kHeaderMacroCountOffset);
    const std::uint32_t textSize = readU32(file, kHeaderTextSizeOffset);
    const bool complete =
        macroCount <= kMaxImportedMacroBlocks && describedFileLength(file) <= size;
    check(loaded.has_value() ==
          (complete && checkMacroBlockIdentifiers(file) == ProfileFileCheck::Valid));
    if (header == ProfileFileCheck::Valid) {
        check(macroCount <= kMaxImportedMacroBlocks);
    }
    if (!loaded) {
        return 0;
    }
    check(std::memcmp(loaded->image.data(), file.data(), kImageSize) == 0);
    check(loaded->macros.size() == macroCount && validMacros(loaded->macros));
    check(loaded->sideTextTotal() <= textSize);

    ImageContent copy = *loaded;
    const std::vector<std::uint8_t> saved = encodeProfileFile(copy);
    check(checkProfileHeader(saved, saved.size()) == ProfileFileCheck::Valid);
    check(saved.size() == describedFileLength(saved) && saved.size() <= size);
    const std::optional<ImageContent> again = decodeProfileFile(saved);
    check(again.has_value());
    check(again->macros == loaded->macros);
    // Each record keeps its text, and records sharing a text still share it; the characters are
    // compared once per stored text.
    std::size_t previous = kKeyFunctionRecordCount;
    for (std::size_t i = 0; i < loaded->sideTexts.size(); ++i) {
        const SideText& text = loaded->sideTexts[i];
        if (!text) {
            continue;
        }
        if (previous < i && text.sharesStorageWith(loaded->sideTexts[previous])) {
            check(again->sideTexts[i].sharesStorageWith(again->sideTexts[previous]));
        } else {
            check(again->sideTexts[i] == text);
        }
        previous = i;
    }
    return 0;
}
