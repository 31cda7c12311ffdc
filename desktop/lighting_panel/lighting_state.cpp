// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/lighting_state.h"

#include <algorithm>

#include "lighting/effect_list.h"

namespace quillmar {

// The code at the selected position of the effect list, or 0 when the position is -1 or at or past
// the list's end (a 3-entry list with position 3 gives 0).
int LightingState::selectedEffectCode() const {
    if (selectedPosition < 0 || static_cast<std::size_t>(selectedPosition) >= effects.size()) {
        return 0;
    }
    return effects[static_cast<std::size_t>(selectedPosition)];
}

// The code is listed when effectPosition finds it, which it reports as a position of 0 or more.
bool LightingState::listsEffect(int code) const {
    return effectPosition(effects, code) >= 0;
}

}  // namespace quillmar
