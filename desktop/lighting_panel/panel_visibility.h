// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which controls of the lighting panel an effect shows. The controls come in seven groups; an
// effect shows the groups listed for it and hides the others. (The panel adds group A for every
// effect while the lighting is edited: see lightingView.)
//
//   A  effect list, brightness          every effect 1 to 18 and 20
//   B  speed                            1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15
//   C  direction label and arrows       1, 2, 3, 12, 18
//   D  colour choice                    17
//   E  reaction colour and multicolour  6, 16
//   F  breathing colour and multicolour 1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15
//   G  user-mode controls               20
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace quillmar {

enum class PanelGroup : int { A, B, C, D, E, F, G };
inline constexpr std::size_t kPanelGroupCount = 7;
inline constexpr int kNoActiveEffect = 0;

using PanelGroups = std::array<bool, kPanelGroupCount>;

// The controls of a group.
std::span<const int> panelGroupControls(PanelGroup group);

// The groups shown for an active effect; kNoActiveEffect (or any code without controls) shows
// none.
PanelGroups panelGroupsFor(int activeEffect);

// Every control the visibility table shows or hides, in group order.
std::span<const int> panelGroupedControls();

// The group (0 = A .. 6 = G) of a control; -1 when the table does not govern it.
int panelGroupOf(int controlId);

}  // namespace quillmar
