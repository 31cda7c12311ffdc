// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_sheets.h"

#include <array>

#include "qt/kit/skin_sheet.h"

namespace quillmar {
namespace {

// The order fixes the indexes that sheetsOf uses: key 0 to 2, macro 3 to 6, media 7 to 9, function
// 10 to 12, macro2 13 to 16. Only the macro and macro2 sets have a disabled sheet.
constexpr std::array<const char*, 17> kSheetFiles = {
    "key_normal.jpg",      "key_over.jpg",      "key_down.jpg",                              //
    "macro_normal.jpg",    "macro_over.jpg",    "macro_down.jpg",    "macro_disable.jpg",    //
    "media_normal.jpg",    "media_over.jpg",    "media_down.jpg",                            //
    "function_normal.jpg", "function_over.jpg", "function_down.jpg",                         //
    "macro2_normal.jpg",   "macro2_over.jpg",   "macro2_down.jpg",   "macro2_disable.jpg"};  //

// Where each look's sheets start in the set, and whether it has a sheet of its own when disabled.
struct LookSheets {
    // Index of the look's normal sheet; hover and pressed follow at +1 and +2.
    std::size_t first;
    // When true, the disabled sheet is at +3.
    bool ownDisabled;
};

// SingleKey, and any other value, uses the key set at 0 with no disabled sheet of its own.
LookSheets sheetsOf(CompositeLook look) {
    switch (look) {
        case CompositeLook::Macro:
            return {3, true};
        case CompositeLook::Media:
            return {7, false};
        case CompositeLook::Function:
            return {10, false};
        case CompositeLook::MacroOnly:
            return {13, true};
        case CompositeLook::SingleKey:
            break;
    }
    return {0, false};
}

}  // namespace

SheetSet loadCompositeSheets(const std::filesystem::path& skins, QSize clientSize) {
    SheetSet sheets;
    // One pixmap per name, in kSheetFiles order, so a sheet's index in the set matches sheetsOf.
    for (const char* file : kSheetFiles) {
        sheets.push_back(std::shared_ptr<const QPixmap>(loadSheet(skins / file, clientSize)));
    }
    return sheets;
}

CompositeSurfaces compositeSurfaces(const SheetSet& sheets, CompositeLook look) {
    // A set of any other size gives five null surfaces instead of reading past its end.
    if (sheets.size() != kSheetFiles.size()) {
        return {};
    }
    const LookSheets at = sheetsOf(look);
    auto sheet = [&](std::size_t offset) { return sheets[at.first + offset].get(); };
    // For example, Media starts at 7: normal 7, hover 8, pressed 9, disabled 7 (its normal sheet)
    // and checked 9. Macro gives disabled 6.
    return {sheet(0), sheet(1), sheet(2), at.ownDisabled ? sheet(3) : sheet(0), sheet(2)};
}

}  // namespace quillmar
