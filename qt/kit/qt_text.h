// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts of the language files and the core (UTF-8 std::string) as Qt shows them.
#pragma once

#include <QString>
#include <string>

namespace quillmar {

inline QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace quillmar
