// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/skin_placement.h"

namespace quillmar {

SkinRect placeControl(QWidget& control, const std::filesystem::path& ini, std::string_view section,
                      std::string_view key) {
    // A missing key reads as kDefaultSkinRect, so the control becomes 1x1 at (1,1).
    const SkinRect r = readSkinRect(ini, section, key);
    control.setGeometry(r.x, r.y, r.w, r.h);
    return r;
}

SkinRect placeControlAt(QWidget& control, const std::filesystem::path& ini,
                        std::string_view section, std::string_view key) {
    const SkinRect r = readSkinRect(ini, section, key);
    // Only x and y of the rectangle are used; update() schedules the repaint that placeControl
    // leaves out.
    control.move(r.x, r.y);
    control.update();
    return r;
}

SkinRect placeImageButton(CPngButton& button, const std::filesystem::path& ini,
                          std::string_view section, std::string_view key, const QPixmap* normal,
                          const QPixmap* hover, const QPixmap* pressed, const QPixmap* disabled,
                          const QPixmap* checked) {
    const SkinRect r = placeControl(button, ini, section, key);
    // The same x and y serve twice: as the button's position in the client area and as the offset
    // of its cut in every state sheet.
    button.setSheets(r.x, r.y, normal, hover, pressed, disabled, checked, true);
    // A missing key parses to (1,1,1,1), so a button without its key is disabled; a key that
    // really says 1,1 is disabled too.
    if (r.x == 1 && r.y == 1) {
        button.setEnabled(false);
    }
    return r;
}

SkinRect placeImageButtonFrom(CPngButton& button, const std::filesystem::path& ini,
                              std::string_view section, std::string_view key,
                              std::string_view pictureSection, std::string_view pictureKey,
                              const QPixmap* sheet) {
    const SkinRect r = placeControl(button, ini, section, key);
    // Only x and y of the second key are used, as the cut offset; the one sheet is passed for all
    // five states.
    const SkinRect picture = readSkinRect(ini, pictureSection, pictureKey);
    button.setSheets(picture.x, picture.y, sheet, sheet, sheet, sheet, sheet, true);
    // The placement rectangle is returned, not the picture key's.
    return r;
}

}  // namespace quillmar
