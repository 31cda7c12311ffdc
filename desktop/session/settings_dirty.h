// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `settingsDirty`: the settings image holds edits not yet sent to the keyboard. Apply copies the
// image in a keyboard-worker job while the window goes on, so an edit made while Apply runs must
// not be taken as applied: every edit counts up a generation, and Apply clears the flag only when
// the generation it copied is still the current one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quillmar {

class SettingsDirty {
public:
    // Window thread.
    bool dirty() const { return dirty_; }
    // An edit of the image; made under the image lock, so a job that copies the image under the
    // same lock sees the edit and its generation together.
    void edited() {
        generation_.fetch_add(1);
        change(true);
    }
    void set(bool dirty) { change(dirty); }
    // Apply wrote the image as it was at `generation`.
    void applied(std::uint64_t generation) {
        if (generation_.load() == generation) {
            change(false);
        }
    }
    // Window thread: `listener` hears every change of dirty() and of what can be undone or redone
    // (the D-Bus service's UnappliedEdits, CanUndo and CanRedo; the focus follower's waiting
    // switch). It runs where the change is made, perhaps under the image lock (a recursive lock:
    // the window thread may take it again). The id removes it.
    int addChangeListener(std::function<void()> listener) {
        listeners_.emplace_back(++lastListener_, std::move(listener));
        return lastListener_;
    }
    void removeChangeListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    // The undo history changed.
    void historyChanged() { tell(); }
    // Any thread, under the image lock.
    std::uint64_t generation() const { return generation_.load(); }

private:
    void change(bool dirty) {
        const bool changed = dirty != dirty_;
        dirty_ = dirty;
        if (changed) {
            tell();
        }
    }
    void tell() {
        // A copy: a listener may add or remove listeners.
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) {
            listener();
        }
    }

    bool dirty_ = false;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastListener_ = 0;
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace quillmar
