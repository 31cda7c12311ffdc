// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Placing controls by the skin: every control's rectangle, and every image button's cut of the
// state sheets, come from its key in the dialog's skin file.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string_view>

#include "qt/kit/png_button.h"
#include "qt/kit/skin_rect.h"

namespace quillmar {

// Moves and sizes the control to the key's rectangle (no repaint). Returns the rectangle.
SkinRect placeControl(QWidget& control, const std::filesystem::path& ini, std::string_view section,
                      std::string_view key);

// Moves the control to the key's (x, y), keeping its size; repaints.
SkinRect placeControlAt(QWidget& control, const std::filesystem::path& ini,
                        std::string_view section, std::string_view key);

// placeControl, then the five state surfaces cut at the rectangle's (x, y). A button placed at
// exactly (1,1), which is where a missing key puts it, is disabled.
SkinRect placeImageButton(CPngButton& button, const std::filesystem::path& ini,
                          std::string_view section, std::string_view key, const QPixmap* normal,
                          const QPixmap* hover, const QPixmap* pressed, const QPixmap* disabled,
                          const QPixmap* checked);

// placeControl with (section, key); the picture is cut at the (x, y) of a second key, from one
// sheet for every state (the arrows of the keyboard map).
SkinRect placeImageButtonFrom(CPngButton& button, const std::filesystem::path& ini,
                              std::string_view section, std::string_view key,
                              std::string_view pictureSection, std::string_view pictureKey,
                              const QPixmap* sheet);

}  // namespace quillmar
