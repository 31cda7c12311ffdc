// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/ini_edits.h"

#include "config/ini_file.h"

namespace quillmar {

// With no edits this returns before editIniFile, so the file is neither read nor rewritten.
bool writeIniEdits(const std::filesystem::path& path, std::span<const IniEdit> edits) {
    if (edits.empty()) {
        return true;
    }
    // The lambda captures the span, which is only a view, so the caller's edits must outlive this
    // call. The first setValue that fails ends the loop and makes the whole edit return false.
    return editIniFile(path, [edits](IniDocument& document) {
        for (const IniEdit& edit : edits) {
            if (!document.setValue(edit.section, edit.key, edit.value)) {
                return false;
            }
        }
        return true;
    });
}

}  // namespace quillmar
