// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary macro areas of any length, as a keyboard might return them: decoding never reads
// outside the area, keeps within 100 macros of at most 4000 actions and 249-character names, and
// what it gives encodes and decodes to a stable form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "macros/macro_area.h"

namespace {

using namespace quillmar;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy, so that a read beyond the area is a read beyond its own allocation.
    const std::vector<std::uint8_t> area(data, data + size);
    const MacroList list = decodeMacroArea(area, u"Macro");
    check(list.size() <= kMaxMacros);
    for (std::size_t i = 0; i < list.size(); ++i) {
        check(list[i].identifier == i + 1);
        check(list[i].newFlag == 0);
        check(list[i].actions.size() <= kMaxMacroActions);
        check(list[i].name.size() <= kMaxMacroNameLength);
    }
    if (!list.empty()) {
        check(readMacroAreaHeader(area).has_value());
    }
    // Entries may share bytes (offsets are not required to differ), so a decoded list need not
    // fit the 16-bit form again; when it does, its second round trip changes nothing.
    if (macroAreaLength(list, false) > kMaxMacroAreaLength) {
        return 0;
    }
    const MacroArea once = writeMacroArea(list, false);
    check(!once.empty());
    const MacroList decoded = decodeMacroArea(once, u"Macro");
    check(decoded.size() == list.size());
    check(writeMacroArea(decoded, false) == once);
    return 0;
}
