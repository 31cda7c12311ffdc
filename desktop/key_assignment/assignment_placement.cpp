// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/assignment_placement.h"

namespace quillmar {

DialogPosition placeAssignmentDialog(int controlId, const ScreenRect& button, int dialogWidth,
                                     int dialogHeight, const ScreenRect& screen) {
    // The dialog is centred on the screen. Integer division truncates: for a screen of 0..1920 ×
    // 0..1080 and a 400 × 300 dialog, the result is (760, 390).
    if (isMacroOnlyControl(controlId)) {
        return {screen.left + (screen.width() - dialogWidth) / 2,
                screen.top + (screen.height() - dialogHeight) / 2};
    }
    // Each test checks one axis only: the horizontal room beside the button, or the vertical room
    // above or below it.
    const bool rightFits = screen.right - button.right >= dialogWidth;
    const bool leftFits = button.left - screen.left >= dialogWidth;
    const bool belowFits = screen.bottom - button.bottom >= dialogHeight;
    const bool aboveFits = button.top - screen.top >= dialogHeight;
    const int right = button.right;
    const int left = button.left - dialogWidth;
    const int below = button.bottom;
    const int above = button.top - dialogHeight;
    if (rightFits && belowFits) {
        return {right, below};
    }
    if (rightFits && aboveFits) {
        return {right, above};
    }
    // Example: screen 0..1920 × 0..1080, button 1700..1760 × 100..140, dialog 400 × 300. There is
    // 160 pixels of room on the right, so rightFits fails. The left and below tests pass, so the
    // result is (1300, 140).
    if (leftFits && belowFits) {
        return {left, below};
    }
    if (leftFits && aboveFits) {
        return {left, above};
    }
    return {right, below};
}

}  // namespace quillmar
