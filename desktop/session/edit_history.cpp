// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session/edit_history.h"

#include <algorithm>
#include <unordered_set>

#include "store/image_format.h"

namespace quillmar {
namespace {

// Enough to find the generation Apply copied: Apply runs one job, the window makes few edits
// meanwhile.
constexpr std::size_t kLoggedGenerations = 256;

// Size estimate for one macro: the block itself, its name counted in 2-byte char16_t units, and
// its action array. bytes() adds it once for each distinct shared block.
std::size_t macroBytes(const MacroBlock& macro) {
    return sizeof(MacroBlock) + macro.name.size() * sizeof(char16_t) +
           macro.actions.size() * sizeof(MacroAction);
}

}  // namespace

// Copies the records from kRecordsOffset on, the side texts and the macros. Any macro equal to one
// of the previous snapshot reuses that shared block, so snapshots whose macros did not change
// share them. Example: if one of 10 macros changed, 9 pointers are reused and one new block is
// made.
EditHistory::Snapshot EditHistory::take(const ImageContent& image) {
    Snapshot snapshot;
    const auto records = std::span(image.image).subspan(kRecordsOffset);
    snapshot.records.assign(records.begin(), records.end());
    snapshot.sideTexts = image.sideTexts;
    snapshot.macros.reserve(image.macros.size());
    for (std::size_t n = 0; n < image.macros.size(); ++n) {
        const MacroBlock& macro = image.macros[n];
        // A macro usually keeps its place; one that moved is looked for in the whole list.
        std::shared_ptr<const MacroBlock> shared;
        // Compares at the same index first. Only on a mismatch is the whole previous list
        // searched, so a macro inserted at the front makes each later macro fail this check and be
        // found by the search.
        if (n < lastMacros_.size() && *lastMacros_[n] == macro) {
            shared = lastMacros_[n];
        } else {
            const auto found = std::find_if(lastMacros_.begin(), lastMacros_.end(),
                                            [&](const auto& kept) { return *kept == macro; });
            shared =
                found != lastMacros_.end() ? *found : std::make_shared<const MacroBlock>(macro);
        }
        snapshot.macros.push_back(std::move(shared));
    }
    // The next take() shares against this newest list. restart() clears it when the content is
    // replaced.
    lastMacros_ = snapshot.macros;
    return snapshot;
}

// Records overwrite the image from kRecordsOffset on and leave the bytes before it as they are.
// The macros are copied out of the shared blocks into the image's own values.
void EditHistory::put(const Snapshot& snapshot, ImageContent& image) {
    std::copy(snapshot.records.begin(), snapshot.records.end(),
              image.image.begin() + static_cast<std::ptrdiff_t>(kRecordsOffset));
    image.sideTexts = snapshot.sideTexts;
    image.macros.clear();
    image.macros.reserve(snapshot.macros.size());
    for (const auto& macro : snapshot.macros) {
        image.macros.push_back(*macro);
    }
}

// True only when records, side texts and macros all match. The two-range std::equal also returns
// false on different lengths, so adding or removing a macro counts as a change.
bool EditHistory::same(const Snapshot& snapshot, const ImageContent& image) {
    const auto records = std::span(image.image).subspan(kRecordsOffset);
    return std::equal(records.begin(), records.end(), snapshot.records.begin(),
                      snapshot.records.end()) &&
           snapshot.sideTexts == image.sideTexts &&
           std::equal(snapshot.macros.begin(), snapshot.macros.end(), image.macros.begin(),
                      image.macros.end(),
                      [](const auto& kept, const MacroBlock& macro) { return *kept == macro; });
}

bool EditHistory::edit(ImageContent& image, std::uint64_t revision, EditStep step,
                       const std::function<bool(ImageContent&)>& change) {
    // A changed revision drops every kept step first, so steps taken on replaced content are never
    // put into new content.
    if (!follows(revision)) {
        restart(revision, 0, false);
    }
    Snapshot before = take(image);
    if (!change(image) || same(before, image)) {
        return false;
    }
    // The entry keeps the state number the image had before the change. Each new edit clears redo
    // and gets a new state number that is never reused. Example: applied at state 5, an edit moves
    // to 6, and undo brings back 5, so atApplied() is true again.
    undo_.push_back({step, std::move(before), currentState_});
    redo_.clear();
    currentState_ = nextState_++;
    trim();
    return true;
}

std::optional<EditStep> EditHistory::undo(ImageContent& image, std::uint64_t revision) {
    if (!nextUndo(revision)) {
        return std::nullopt;
    }
    Entry entry = std::move(undo_.back());
    undo_.pop_back();
    // The present image and state go onto redo before the older snapshot is written, so redo() can
    // return exactly to this point.
    redo_.push_back({entry.step, take(image), currentState_});
    put(entry.snapshot, image);
    currentState_ = entry.state;
    return entry.step;
}

std::optional<EditStep> EditHistory::redo(ImageContent& image, std::uint64_t revision) {
    if (!nextRedo(revision)) {
        return std::nullopt;
    }
    Entry entry = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back({entry.step, take(image), currentState_});
    put(entry.snapshot, image);
    currentState_ = entry.state;
    return entry.step;
}

std::optional<EditStep> EditHistory::nextUndo(std::uint64_t revision) const {
    if (!follows(revision) || undo_.empty()) {
        return std::nullopt;
    }
    return undo_.back().step;
}

std::optional<EditStep> EditHistory::nextRedo(std::uint64_t revision) const {
    if (!follows(revision) || redo_.empty()) {
        return std::nullopt;
    }
    return redo_.back().step;
}

void EditHistory::reached(std::uint64_t generation) {
    // Logs generation and state pairs, at most kLoggedGenerations of them, dropping the oldest
    // first.
    generations_.emplace_back(generation, currentState_);
    if (generations_.size() > kLoggedGenerations) {
        generations_.pop_front();
    }
}

bool EditHistory::applied(std::uint64_t generation) {
    // Searched newest first, so when a generation was logged more than once the latest state wins.
    // An unknown generation sets appliedState_ to 0, and atApplied() is then false for every
    // state.
    const auto found = std::find_if(generations_.rbegin(), generations_.rend(),
                                    [&](const auto& logged) { return logged.first == generation; });
    appliedState_ = found != generations_.rend() ? found->second : 0;
    return appliedState_ != 0;
}

void EditHistory::restart(std::uint64_t revision, std::uint64_t generation, bool applied) {
    undo_.clear();
    redo_.clear();
    lastMacros_.clear();
    generations_.clear();
    revision_ = revision;
    // A new state number, even for the same revision, so no state of the dropped history can match
    // the applied mark.
    currentState_ = nextState_++;
    appliedState_ = applied ? currentState_ : 0;
    reached(generation);
}

std::size_t EditHistory::bytes() const {
    std::size_t total = 0;
    // Holds the side-text storage and macro pointers already added, so data shared by several
    // snapshots is counted once. Each snapshot's records vector is its own and is always counted.
    std::unordered_set<const void*> counted;
    auto add = [&](const Snapshot& snapshot) {
        total += sizeof(Entry) + snapshot.records.size() +
                 snapshot.sideTexts.size() * sizeof(SideText) +
                 snapshot.macros.size() * sizeof(snapshot.macros.front());
        for (const SideText& text : snapshot.sideTexts) {
            if (text && counted.insert(text.storage()).second) {
                total += text->size() * sizeof(char16_t);
            }
        }
        for (const auto& macro : snapshot.macros) {
            if (counted.insert(macro.get()).second) {
                total += macroBytes(*macro);
            }
        }
    };
    for (const Entry& entry : undo_) {
        add(entry.snapshot);
    }
    for (const Entry& entry : redo_) {
        add(entry.snapshot);
    }
    return total;
}

void EditHistory::trim() {
    // Only the oldest undo steps are dropped, and one is always kept even if it alone exceeds the
    // byte limit. Redo steps count toward the step limit but are never dropped here. bytes() is
    // recomputed on each pass.
    while (undo_.size() > 1 &&
           (undo_.size() + redo_.size() > limits_.steps || bytes() > limits_.bytes)) {
        undo_.pop_front();
    }
}

}  // namespace quillmar
