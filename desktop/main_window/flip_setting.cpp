// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/flip_setting.h"

#include "desktop/main_window/key_map.h"

namespace quillmar {
namespace {

constexpr const char* kFlipEntry = "Flip";
// These four ids are also the main-table buttons at positions 52 to 55.
constexpr int kFirstFKeyId = 1010;  // F1 .. F4: 1010 .. 1013

}  // namespace

int readFlip(const AppProfileStore& store) {
    const std::string stored = store.getString(AppProfileStore::kProfilesSection, kFlipEntry, "0");
    // Only an empty value or exactly "0" reads as 0; "1", "2" or any other text reads as 1.
    return stored.empty() || stored == "0" ? 0 : 1;
}

int toggleFlip(const AppProfileStore& store) {
    const int flip = readFlip(store) == 0 ? 1 : 0;
    store.writeString(AppProfileStore::kProfilesSection, kFlipEntry, flip == 1 ? "1" : "0");
    // Reads the value back rather than returning flip, so the result is whatever the store holds
    // after the write.
    return readFlip(store);
}

FlipLayout flipLayout(int flip) {
    FlipLayout layout;
    std::vector<int> fKeys;
    std::vector<int> dKeys;
    for (int i = 0; i < 4; ++i) {
        fKeys.push_back(kFirstFKeyId + i);
    }
    for (int i = 0; i < kDKeyCount; ++i) {
        dKeys.push_back(kFirstDKeyId + i);
    }
    // Any nonzero flip counts as 1. With 0, F1..F4 are the only enabled ids; otherwise they lead
    // the disabled list.
    if (flip == 0) {
        layout.enabled = fKeys;
    } else {
        layout.disabled = fKeys;
    }
    // The D keys are appended after any F keys, so Flip 1 disables ten ids: F1..F4, then D1..D6.
    layout.disabled.insert(layout.disabled.end(), dKeys.begin(), dKeys.end());
    layout.indicatorSetB = flip != 0;
    // Flip 0 gives "DOWN_ARROW_LEFT1" and "DOWN_ARROW_RIGHT1".
    const std::string direction = flip == 0 ? "DOWN_ARROW_" : "UP_ARROW_";
    layout.leftArrowPicture = direction + "LEFT1";
    layout.rightArrowPicture = direction + "RIGHT1";
    return layout;
}

}  // namespace quillmar
