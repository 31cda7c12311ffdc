// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/hidraw_path.h"

#include <charconv>
#include <cstdio>

namespace quillmar {
namespace {

constexpr std::string_view kCollectionTag = "&col_";
// parseHidrawPath refuses any larger index, so a parsed index never has more than four decimal
// digits.
constexpr std::size_t kMaxCollectionIndex = 9999;

}  // namespace

std::string makeHidrawPath(const std::string& deviceNode, std::uint16_t vendorId,
                           std::uint16_t productId, std::size_t collectionIndex) {
    char ids[48];
    // %02zu pads to two digits but never cuts: index 3 gives col_03, index 123 gives col_123; the
    // fixed text and both ids take 23 characters, so any size_t index fits in 48.
    std::snprintf(ids, sizeof ids, "#vid_%04x&pid_%04x&col_%02zu", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId), collectionIndex);
    return deviceNode + ids;
}

std::optional<HidrawPathParts> parseHidrawPath(std::string_view path) {
    // Splitting at the last '#' keeps a '#' inside the node name; a '#' at position 0 would leave
    // an empty node, so it is refused.
    const std::size_t hash = path.rfind('#');
    if (hash == std::string_view::npos || hash == 0) {
        return std::nullopt;
    }
    const std::string_view ids = path.substr(hash + 1);
    const std::size_t tag = ids.find(kCollectionTag);
    if (tag == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = ids.substr(tag + kCollectionTag.size());
    std::size_t index = 0;
    // from_chars refuses an empty index or a sign, and the end check refuses trailing text such as
    // col_01x.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        index > kMaxCollectionIndex) {
        return std::nullopt;
    }
    return HidrawPathParts{std::string(path.substr(0, hash)), index};
}

}  // namespace quillmar
