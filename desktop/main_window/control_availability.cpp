// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/control_availability.h"

#include <algorithm>
#include <iterator>

#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_ids.h"

namespace quillmar {
namespace {

constexpr int kFirstFKeyId = 1010;  // F1 .. F4: 1010 .. 1013
constexpr int kFKeysOfLayer = 4;

// The controls that start a keyboard job of their own (Apply has its own rule).
constexpr int kJobControls[] = {IDOK_CONTROL, kIdProfiles, kIdProfile1, kIdProfile2,
                                kIdProfile3,  kIdDefault,  kIdMenu,     kIdReport1,
                                kIdReport2,   kIdReport3,  kIdReport4};
// The controls that change the selected profile's settings on the keyboard at once.
constexpr int kProfileControls[] = {kIdDefault, kIdReport1, kIdReport2, kIdReport3, kIdReport4};
// The indicators are listed here so that states() reports them, always as disabled.
constexpr int kIndicators[] = {kIdLockCaps, kIdLockNum, kIdLockScroll,
                               kIdLockAb,   kIdFlip0,   kIdVersion};

bool contains(const auto& ids, int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool isLayerFKey(int id) {
    return id >= kFirstFKeyId && id < kFirstFKeyId + kFKeysOfLayer;
}

}  // namespace

bool isIndicatorOnly(int controlId) {
    return contains(kIndicators, controlId) || isDKey(controlId);
}

void ControlAvailability::markUnplaced(int controlId) {
    unplaced_.insert(controlId);
}

// Reasons are checked in turn, and the first one that holds disables the control. An unplaced
// control or an indicator stays off in every state, and Apply reaches its own rule only when none
// of the earlier reasons applies.
bool ControlAvailability::enabled(int id) const {
    if (unplaced_.contains(id) || isIndicatorOnly(id)) {
        return false;
    }
    if (busy_ && contains(kJobControls, id)) {
        return false;
    }
    if (noProfile_ && contains(kProfileControls, id)) {
        return false;
    }
    // Any nonzero layer disables F1 to F4; for example, flip 1 turns off ids 1010 to 1013.
    if (isLayerFKey(id) && flip_ != 0) {
        return false;
    }
    if (id == kIdApply) {
        return applyPending_;
    }
    return true;
}

std::vector<ControlState> ControlAvailability::states() const {
    // A set gives each id once and in ascending order, even when an id is both unplaced and listed
    // below.
    std::set<int> ids(unplaced_);
    // kProfileControls needs no insert here, because all of its ids are already among the job
    // controls.
    ids.insert(std::begin(kJobControls), std::end(kJobControls));
    ids.insert(std::begin(kIndicators), std::end(kIndicators));
    ids.insert(kIdApply);
    for (int i = 0; i < kFKeysOfLayer; ++i) {
        ids.insert(kFirstFKeyId + i);
    }
    // The D key ids are added so that the view gets a state for each of them.
    for (int i = 0; i < kDKeyCount; ++i) {
        ids.insert(kFirstDKeyId + i);
    }
    std::vector<ControlState> states;
    states.reserve(ids.size());
    for (const int id : ids) {
        states.push_back({id, enabled(id)});
    }
    return states;
}

}  // namespace quillmar
