// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cost of one lighting preview tick for every effect, with and without multicolour, as the
// window's preview timer calls it (every 50 ms while the lighting switch is on): the tick itself
// and walking the positions it says changed, which is what the window's repaint loop does
// before it draws. Counters: the repainted positions per tick on average.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "lighting/preview_engine.h"

namespace quillmar {
namespace {

void BM_PreviewTick(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    const bool multicolour = state.range(1) != 0;
    PreviewEngine engine;
    std::size_t repainted = 0;
    for (auto _ : state) {
        const PreviewFrame& frame = engine.tick(effect, multicolour, {255, 0, 0}, 255);
        for (std::size_t p = 0; p < frame.changed.size(); ++p) {
            if (frame.changed.test(p)) {
                benchmark::DoNotOptimize(frame.colours[p]);
                ++repainted;
            }
        }
    }
    state.counters["repainted"] =
        benchmark::Counter(static_cast<double>(repainted), benchmark::Counter::kAvgIterations);
}

void effectsAndMulticolour(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"effect", "multicolour"});
    for (const int effect : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}) {
        bench->Args({effect, 0});
        bench->Args({effect, 1});
    }
}
BENCHMARK(BM_PreviewTick)->Apply(effectsAndMulticolour);

}  // namespace
}  // namespace quillmar
