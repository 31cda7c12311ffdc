// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Why a supported keyboard that is plugged in can't be used: its interface is listed but can't be
// opened for lack of permission. The backend's own words (on hidraw: which udev rule to install
// and how, the same text the command line gives).
#pragma once

#include <string>

#include "device/hid_backend.h"

namespace quillmar {

// Tries to open every interface of a supported keyboard; the first refusal that the backend
// explains. "" when no supported keyboard is listed, or when nothing that failed had a reason
// to tell (a keyboard that opens needs no hint).
std::string keyboardAccessProblem(HidBackend& backend);

}  // namespace quillmar
