// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Accessible names of the lighting panel's controls in the current language, for screen readers
// and for driving the program through its accessibility interface. They come from the panel's
// own texts (section "LIGHT" of the language file): the switch "Deng", the sliders "Light" and
// "Speed", the effect list "Effect" (its items are the effect names of section "MODE"), the
// colour buttons "Color" and "JColor", each direction arrow by its sense, the colour choice,
// the tools, the user-mode list and its name field, the colour value edits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/language.h"

namespace quillmar {

struct AccessibleName {
    int controlId = 0;
    std::string name;
};

// Every named control of the panel; the arrows are named for the effect they are drawn for.
std::vector<AccessibleName> lightingAccessibleNames(const LanguageTexts& texts, int arrowEffect);

// The items of the effect list: modeText of each code in decimal.
std::vector<std::string> effectNames(const LanguageTexts& texts,
                                     std::span<const std::uint8_t> codes);

}  // namespace quillmar
