// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the skinned dialogs of the kit share: the ids of OK and Cancel, and the skin key of the
// title. Each dialog's own ids are in its window's ids header (desktop/<window>/*_ids.h).
#pragma once

#include <string_view>

namespace quillmar {

// Both dialogs: OK and Cancel carry the standard ids.
inline constexpr int kIdDialogOk = 1;
inline constexpr int kIdDialogCancel = 2;

// The caption of each dialog, drawn in the current language (the skin pictures carry no text).
inline constexpr std::string_view kSkinTitleKey = "CONTROL_TITLE";

}  // namespace quillmar
