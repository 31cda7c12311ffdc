// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/keyboard_access_problem.h"

#include <vector>

#include "device/collection_match.h"

namespace quillmar {

std::string keyboardAccessProblem(HidBackend& backend) {
    std::vector<std::string> paths;
    if (!backend.listPaths(paths)) {
        return {};
    }
    for (const std::string& path : paths) {
        if (path.empty() || !modelOfPath(path)) {
            continue;
        }
        // Opened and closed at once: only whether the system lets us in matters here.
        if (backend.open(path, kConfigOpenOptions) == nullptr) {
            if (std::string reason = backend.lastOpenError(); !reason.empty()) {
                return reason;
            }
        }
    }
    return {};
}

}  // namespace quillmar
