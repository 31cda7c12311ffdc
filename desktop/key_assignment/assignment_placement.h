// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the key-assignment dialog opens: beside the key button that was clicked, so the key stays
// in sight, or centred on the screen when it was opened for the macro entry.
//
// Rectangles are in screen pixels with exclusive right and bottom edges (right = left + width).
// The four candidates are tried in this order and the first that lies wholly inside the screen is
// taken: right of the button and below it, right and above, left and below, left and above. When
// none fits the dialog goes right of the button and below it. The dialog is never resized.
#pragma once

namespace quillmar {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

struct DialogPosition {
    int left = 0;
    int top = 0;

    bool operator==(const DialogPosition&) const = default;
};

// The id of G9's button (1143) and of the macro entry (1007), which the main window treats as a
// click on G9: the dialog opens centred and offers only its macro page.
inline constexpr int kG9ControlId = 1143;
inline constexpr int kMacroEntryControlId = 1007;

constexpr bool isMacroOnlyControl(int controlId) {
    return controlId == kG9ControlId || controlId == kMacroEntryControlId;
}

// `button` is the clicked button, `screen` the screen (or its available area) it is on.
DialogPosition placeAssignmentDialog(int controlId, const ScreenRect& button, int dialogWidth,
                                     int dialogHeight, const ScreenRect& screen);

}  // namespace quillmar
