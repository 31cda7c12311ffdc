// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ids of the key-assignment dialog (dialog 134): its controls as the dialog resource numbers
// them, the controls this program adds to it, and the skin keys that place them. Tests find the
// controls by these ids.
#pragma once

namespace quillmar {

inline constexpr int kCompositeDialogResource = 134;
// The dialog class, as the dialog runner counts it and keeps its sheets.
inline constexpr const char* kCompositeDialogClass = "Quillmar_DlgComposite";

enum CompositeControlId : int {
    kIdCompositeOk = 1,
    kIdCompositeCancel = 2,
    kIdCompositeApply = 1015,
    // Macro page.
    kIdMacroAdd = 1017,
    kIdMacroDelete = 1018,
    kIdActionList = 1019,
    kIdRecord = 1020,
    kIdRowDelete = 1021,
    kIdRowClear = 1022,
    kIdRowToTop = 1023,
    kIdRowUp = 1024,
    kIdRowDown = 1025,
    kIdRowToBottom = 1026,
    kIdRecordDelays = 1027,
    kIdCycles = 1125,
    kIdMacroList = 1126,
    kIdCyclesLabel = 1130,
    kIdRecordDelaysLabel = 1133,
    // Page buttons, Clear and the pictures.
    kIdPageSingleKey = 1028,
    kIdPageMacro = 1029,
    kIdPageMedia = 1030,
    kIdPageFunction = 1031,
    kIdClear = 1032,
    kIdPagePanel = 1033,
    kIdTitle = 1131,
    kIdScreenKeyboard = 1132,
    // Single-key, media and function pages.
    kIdKeyBox = 1127,
    kIdMediaList = 1128,
    kIdFunctionList = 1129,
    kIdKeyboardModeLabel = 1134,
    kIdMouseModeLabel = 1135,
    kIdKeyboardMode = 1185,
    kIdMouseMode = 1186,
    kIdMouseList = 1187,
    // Prompts.
    kIdDialogPrompt = 1199,
    kIdMacroPrompt = 1200,
    kIdSingleKeyPrompt = 1201,
    kIdMediaPrompt = 1202,
    kIdFunctionPrompt = 1203,
    // Added by this program: the single-key page's list of every assignable key (for the keys the
    // desktop keeps for itself), its label and the note that says why it is there.
    kIdKeyList = 1210,
    kIdKeyListLabel = 1211,
    kIdCaptureNote = 1212,
};

}  // namespace quillmar
