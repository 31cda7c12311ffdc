// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/keyboard_service/service_reply.h"

namespace quillmar {

// Maps each error to the D-Bus error name sent with a failed reply. None gives an empty view,
// since a successful reply carries no error name.
std::string_view serviceErrorName(ServiceError error) {
    switch (error) {
        case ServiceError::None:
            return {};
        case ServiceError::NoKeyboard:
            return "example.quillmar.Quillmar.Error.NoKeyboard";
        case ServiceError::Refused:
            return "example.quillmar.Quillmar.Error.Refused";
        case ServiceError::Failed:
            return "example.quillmar.Quillmar.Error.Failed";
        case ServiceError::UnappliedEdits:
            return "example.quillmar.Quillmar.Error.UnappliedEdits";
    }
    // Reached only with a value outside the enumerators, such as one cast from an integer; it
    // answers as None does.
    return {};
}

}  // namespace quillmar
