// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history of the edits not yet applied: each key-assignment commit, macro-list change, mark
// toggle and Restore defaults is one step that can be undone and redone. A step keeps what the
// edits change of the settings image as it was before it: the key records (32 KB), the side
// texts (shared handles) and the macro list, whose macros are shared between steps while they
// stay equal, so a step that changed one macro costs that macro.
//
// The history also knows which of its states the keyboard holds (the applied mark): every change
// of the image is logged with the edit generation it got (SettingsDirty), and Apply, which copies
// the image at one generation, marks the state of that generation. Undo back to that state leaves
// nothing to apply.
//
// A history belongs to one content of the image: once the image is replaced (a read of the
// keyboard, a restored file: SettingsImage::revision() changed) it starts anew.
//
// Not thread-safe: use it under the image lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "keys/side_text.h"
#include "macros/macro_block.h"
#include "store/settings_image.h"

namespace quillmar {

enum class EditKind : std::uint8_t { KeyAssignment, Macros, Mark, RestoreDefaults };

// What one step did, for its name in the menu ("Undo assignment of C").
struct EditStep {
    EditKind kind = EditKind::KeyAssignment;
    int controlId = 0;  // the key's button for KeyAssignment and Mark; 0 otherwise

    bool operator==(const EditStep&) const = default;
};

// At most this many steps (undone ones included) and bytes are kept; the oldest go first.
struct EditHistoryLimits {
    std::size_t steps = 100;
    std::size_t bytes = std::size_t{64} << 20;
};

class EditHistory {
public:
    explicit EditHistory(EditHistoryLimits limits = {}) : limits_(limits) {}

    // Runs `change` on `image` as one step; no step when it returns false or left the image as it
    // was.
    // `revision` is the image's SettingsImage::revision().
    bool edit(ImageContent& image, std::uint64_t revision, EditStep step,
              const std::function<bool(ImageContent&)>& change);
    // Puts back the image as it was before the last step (after the last undone step); the step,
    // or nothing when there is none.
    std::optional<EditStep> undo(ImageContent& image, std::uint64_t revision);
    std::optional<EditStep> redo(ImageContent& image, std::uint64_t revision);
    // The step undo() / redo() would take now.
    std::optional<EditStep> nextUndo(std::uint64_t revision) const;
    std::optional<EditStep> nextRedo(std::uint64_t revision) const;

    // The image reached its current state at edit generation `generation`.
    void reached(std::uint64_t generation);
    // Apply wrote the image as it was at `generation`; false when that state is not known here
    // (the applied mark is then unknown).
    bool applied(std::uint64_t generation);
    // The image is the state the keyboard holds, as far as this history knows.
    bool atApplied() const { return appliedState_ != 0 && appliedState_ == currentState_; }

    // A new history for content `revision` (replaced, or its edits dropped): `applied` says
    // whether that content is what the keyboard holds. `generation` is the current one.
    void restart(std::uint64_t revision, std::uint64_t generation, bool applied);
    // Whether the history belongs to content `revision`.
    bool follows(std::uint64_t revision) const { return revision == revision_; }

    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }
    // The bytes the kept steps take (a macro shared by several steps counted once).
    std::size_t bytes() const;

private:
    struct Snapshot {
        std::vector<std::uint8_t> records;
        std::vector<std::shared_ptr<const MacroBlock>> macros;
        std::vector<SideText> sideTexts;
    };
    struct Entry {
        EditStep step;
        Snapshot snapshot;    // the image to put back
        std::uint64_t state;  // the state it puts back
    };

    Snapshot take(const ImageContent& image);
    static void put(const Snapshot& snapshot, ImageContent& image);
    static bool same(const Snapshot& snapshot, const ImageContent& image);
    // Drops the oldest steps beyond the limits.
    void trim();

    EditHistoryLimits limits_;
    std::deque<Entry> undo_;
    std::vector<Entry> redo_;
    // States are numbered; 0 is none. The image is in currentState_; the keyboard holds
    // appliedState_.
    std::uint64_t nextState_ = 1;
    std::uint64_t currentState_ = 0;
    std::uint64_t appliedState_ = 0;
    std::uint64_t revision_ = 0;
    // The state the image had at each recent generation, newest last.
    std::deque<std::pair<std::uint64_t, std::uint64_t>> generations_;
    // The macros of the newest snapshot, which the next one shares while they stay equal.
    std::vector<std::shared_ptr<const MacroBlock>> lastMacros_;
};

}  // namespace quillmar
