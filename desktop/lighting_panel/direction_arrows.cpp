// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/direction_arrows.h"

#include "lighting/lighting_record.h"

namespace quillmar {

// Only effects 12 and 18 have their own pair; any other value, unknown or negative codes included,
// falls back to left/right.
ArrowPair arrowPairOf(int effect) {
    switch (effect) {
        case 12:
            return ArrowPair::UpDown;
        case 18:
            return ArrowPair::OutwardInward;
        default:
            return ArrowPair::LeftRight;
    }
}

// The direction picks one of two picture sets for the pair. Example: effect 12 with
// kDirectionFirst gives updown.bmp and downup.bmp; any other direction gives upup.bmp and
// downdown.bmp.
ArrowPictures arrowPictures(int effect, int direction) {
    const bool first = direction == kDirectionFirst;
    switch (arrowPairOf(effect)) {
        case ArrowPair::UpDown:
            return first ? ArrowPictures{"updown.bmp", "downup.bmp"}
                         : ArrowPictures{"upup.bmp", "downdown.bmp"};
        case ArrowPair::OutwardInward:
            return first ? ArrowPictures{"kuosandown.bmp", "julong.bmp"}
                         : ArrowPictures{"kuosan.bmp", "julongdown.bmp"};
        // Breaks out so that the return after the switch also covers a value outside the
        // enumeration.
        case ArrowPair::LeftRight:
            break;
    }
    return first ? ArrowPictures{"leftdown.bmp", "rightup.bmp"}
                 : ArrowPictures{"leftup.bmp", "rightdown.bmp"};
}

// These ranges differ from arrowPairOf. Effects 1 to 3 draw left/right pictures in the second
// placement, and effect 18 draws outward/inward pictures in the first.
ArrowPlacement arrowPlacementOf(int effect) {
    if (effect >= 1 && effect <= 3) {
        return {2, "CONTROL_BLFXStatic2", "CONTROL_BLFXLStaPic2", "CONTROL_BLFXRStaPic2"};
    }
    if (effect == 12) {
        return {3, "CONTROL_BLFXStatic3", "CONTROL_BLFXLStaPic3", "CONTROL_BLFXRStaPic3"};
    }
    return {1, "CONTROL_BLFXStatic", "CONTROL_BLFXLStaPic", "CONTROL_BLFXRStaPic"};
}

// Follows arrowPairOf, so the spoken names always match the pair that arrowPictures draws for the
// same effect.
ArrowSenseKeys arrowSenseKeys(int effect) {
    switch (arrowPairOf(effect)) {
        case ArrowPair::UpDown:
            return {"FXUp", "FXDown"};
        case ArrowPair::OutwardInward:
            return {"FXOut", "FXIn"};
        case ArrowPair::LeftRight:
            break;
    }
    return {"FXLeft", "FXRight"};
}

}  // namespace quillmar
