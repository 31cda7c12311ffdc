// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer to a call of the keyboard service: done, or why not (a D-Bus error name and a
// message that says what failed and what to do).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace quillmar {

enum class ServiceError {
    None,
    NoKeyboard,      // no keyboard is connected
    Refused,         // a bad argument or a file that failed a check
    Failed,          // the keyboard did not take it
    UnappliedEdits,  // the window holds edits that this call would drop or mix with
};

struct ServiceReply {
    ServiceError error = ServiceError::None;
    std::string message;

    bool ok() const { return error == ServiceError::None; }
    static ServiceReply done() { return {}; }
    static ServiceReply failure(ServiceError error, std::string message) {
        return {error, std::move(message)};
    }
};

// "example.quillmar.Quillmar.Error.NoKeyboard" and its siblings; empty for None.
std::string_view serviceErrorName(ServiceError error);

}  // namespace quillmar
