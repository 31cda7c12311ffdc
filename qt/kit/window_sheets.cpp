// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/window_sheets.h"

#include <algorithm>

#include "qt/kit/skin_sheet.h"

namespace quillmar {

WindowSheets::WindowSheets(std::filesystem::path folder, QSize clientSize)
    : folder_(std::move(folder)), clientSize_(clientSize) {}

// A linear search by file name, so a name asked for twice returns the same pointer. A new name
// gets a slot with a null pixmap and tried false. The pointer stays valid because each slot lives
// in its own heap block, which vector growth doesn't move.
const QPixmap* WindowSheets::sheet(const std::string& fileName) {
    for (const auto& slot : slots_) {
        if (slot->fileName == fileName) {
            return &slot->pixels;
        }
    }
    slots_.push_back(std::make_unique<Slot>(Slot{fileName, QPixmap(), false}));
    return &slots_.back()->pixels;
}

// Matches by the address that sheet() handed out; any other address gives nullptr.
WindowSheets::Slot* WindowSheets::find(const QPixmap* sheet) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [sheet](const auto& slot) { return &slot->pixels == sheet; });
    return it == slots_.end() ? nullptr : it->get();
}

void WindowSheets::prepare(const QPixmap* sheet) {
    Slot* slot = find(sheet);
    if (slot == nullptr || slot->tried) {
        return;
    }
    // The slot is marked tried before decoding, and decodes_ counts every attempt, failed ones
    // included. A failed decode leaves a null pixmap that later calls don't retry.
    slot->tried = true;
    slot->pixels = loadSheetPicture(folder_ / slot->fileName, clientSize_);
    ++decodes_;
}

// Clearing tried as well lets the next prepare() decode again, including files that failed before.
void WindowSheets::release() {
    for (const auto& slot : slots_) {
        slot->pixels = QPixmap();
        slot->tried = false;
    }
}

// A sheet that failed or was never tried counts as not loaded, since its pixmap is null.
bool WindowSheets::loaded(const QPixmap* sheet) const {
    return std::any_of(slots_.begin(), slots_.end(), [sheet](const auto& slot) {
        return &slot->pixels == sheet && !slot->pixels.isNull();
    });
}

std::size_t WindowSheets::loadedCount() const {
    return static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(), [](const auto& slot) { return !slot->pixels.isNull(); }));
}

}  // namespace quillmar
