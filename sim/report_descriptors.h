// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The report descriptors of the simulated keyboard's two USB interfaces.
#pragma once

#include <cstdint>
#include <vector>

namespace quillmar::sim {

// Interface 0: an ordinary boot keyboard (generic desktop, keyboard), unnumbered reports.
const std::vector<std::uint8_t>& bootKeyboardDescriptor();
// Interface 1: consumer control (report id 3, one 16-bit usage of 0..0x1FFF) followed by the
// vendor configuration collection (usage page 0xFF1C, usage 0x92, report id 4, 63 data bytes
// each way).
const std::vector<std::uint8_t>& controlInterfaceDescriptor();

inline constexpr std::uint8_t kEventReportId = 3;
// A mouse of another vendor that sits on the same bus.
const std::vector<std::uint8_t>& foreignMouseDescriptor();

}  // namespace quillmar::sim
