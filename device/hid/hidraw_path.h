// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface paths of the hidraw backend. One path stands for one top-level collection of one
// hidraw node:
//
//     <device node>#vid_<vvvv>&pid_<pppp>&col_<nn>
//     /dev/hidraw3#vid_320f&pid_505b&col_01
//
// vid and pid are four lower-case hex digits, so the identifiers can be read out of the path
// before anything is opened; col is the collection's index among the node's top-level
// collections in descriptor order (decimal, two digits at least, from 00).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

std::string makeHidrawPath(const std::string& deviceNode, std::uint16_t vendorId,
                           std::uint16_t productId, std::size_t collectionIndex);

struct HidrawPathParts {
    std::string deviceNode;
    std::size_t collectionIndex = 0;
};

// The node and the collection of a path made by makeHidrawPath; nothing for any other text.
std::optional<HidrawPathParts> parseHidrawPath(std::string_view path);

}  // namespace quillmar
