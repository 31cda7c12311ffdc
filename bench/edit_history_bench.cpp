// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a step of the undo history costs the window: an edit (a key record or a mark) and an
// undo, with 100 steps kept, over an image whose macro list is the largest the window allows (100
// macros of 4000 actions) and over one without macros. The counter "history_MB" is the memory the
// 100 kept steps take.
#include <benchmark/benchmark.h>

#include "desktop/session/edit_history.h"

namespace {

using namespace quillmar;

constexpr std::uint64_t kRevision = 1;

ImageContent imageWithMacros(std::size_t macros) {
    ImageContent image = defaultImageContent();
    for (std::size_t n = 0; n < macros; ++n) {
        MacroBlock macro;
        macro.identifier = static_cast<std::uint16_t>(n + 1);
        macro.name = u"macro";
        macro.actions.assign(kMaxMacroActions, MacroAction{10, 0x1E, kMacroPress});
        image.macros.push_back(std::move(macro));
    }
    return image;
}

bool toggle(ImageContent& image, std::size_t& next) {
    KeyFunctionRecord record = image.record(0, next % 256);
    record.mark = record.mark == 0 ? 1 : 0;
    image.setRecord(0, next % 256, record);
    ++next;
    return true;
}

void editAndUndo(benchmark::State& state) {
    ImageContent image = imageWithMacros(static_cast<std::size_t>(state.range(0)));
    EditHistory history;
    history.restart(kRevision, 0, true);
    std::size_t next = 0;
    for (int n = 0; n < 100; ++n) {
        history.edit(image, kRevision, {EditKind::Mark, 0},
                     [&](ImageContent& content) { return toggle(content, next); });
    }
    for (auto _ : state) {
        history.edit(image, kRevision, {EditKind::Mark, 0},
                     [&](ImageContent& content) { return toggle(content, next); });
        benchmark::DoNotOptimize(history.undo(image, kRevision));
        benchmark::DoNotOptimize(history.redo(image, kRevision));
    }
    state.counters["history_MB"] = static_cast<double>(history.bytes()) / (1 << 20);
    state.counters["steps"] = static_cast<double>(history.undoSteps() + history.redoSteps());
}
BENCHMARK(editAndUndo)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
