// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two direction arrows of the lighting panel: which pair of pictures an effect uses, which
// of the two is selected for a direction, and which of the three skin placements they take.
// Direction 255 selects the first arrow (left, up, outward); every other value the second
// (right, down, inward).
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

enum class ArrowPair { LeftRight, UpDown, OutwardInward };

// Effect 12 uses up/down, effect 18 outward/inward, every other effect left/right.
ArrowPair arrowPairOf(int effect);

struct ArrowPictures {
    std::string first;
    std::string second;

    bool operator==(const ArrowPictures&) const = default;
};

ArrowPictures arrowPictures(int effect, int direction);

// Skin keys of the direction label and the two arrows in section "BUTTONINFO" of Main.ini.
struct ArrowPlacement {
    int number = 1;  // 1, 2 or 3
    std::string_view labelKey;
    std::string_view firstArrowKey;
    std::string_view secondArrowKey;

    bool operator==(const ArrowPlacement&) const = default;
};

// Effects 1 to 3 take the second placement, effect 12 the third, every other effect the first.
ArrowPlacement arrowPlacementOf(int effect);

// Language keys (section "LIGHT") naming each arrow with its sense, for screen readers.
struct ArrowSenseKeys {
    std::string_view first;
    std::string_view second;
};
ArrowSenseKeys arrowSenseKeys(int effect);

}  // namespace quillmar
