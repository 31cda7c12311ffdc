// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Language look-ups read the language file anew each time (so a changed choice or file is seen at
// once). These measure what that costs for one text and for naming the whole assignable key list.
#include <benchmark/benchmark.h>

#include <memory>

#include "config/ini_document.h"
#include "config/language.h"
#include "config/program_folder.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"

namespace quillmar {
namespace {

LanguageTexts englishTexts() {
    return LanguageTexts(LanguageSetup{programFolder(), UserRegistryKey{},
                                       [] { return std::uint16_t{0x0409}; }, 0x0409});
}

void BM_TextLookup(benchmark::State& state) {
    const auto texts = englishTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts.text("MAIN_NO_DEVICE_PROMPT"));
    }
}
BENCHMARK(BM_TextLookup);

void BM_NameTheAssignableKeyList(benchmark::State& state) {
    const auto texts = englishTexts();
    for (auto _ : state) {
        for (int listIndex = 0; listIndex < kAssignableKeyCount; ++listIndex) {
            benchmark::DoNotOptimize(listEntryName(listIndex, texts));
        }
    }
}
BENCHMARK(BM_NameTheAssignableKeyList)->Unit(benchmark::kMillisecond);

void BM_ParseLanguageFile(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 280; ++i) {
        text += "IDS_KEYBOARD_KEY_" + std::to_string(i) + "=Some natural text " +
                std::to_string(i) + "\n";
    }
    text = "[TEXT]\n" + text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IniDocument::parse(text).value("TEXT", "IDS_KEYBOARD_KEY_279"));
    }
}
BENCHMARK(BM_ParseLanguageFile);

}  // namespace
}  // namespace quillmar
