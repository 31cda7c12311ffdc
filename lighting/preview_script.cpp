// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Effect 14's built-in demonstration: a sweep of lit keys from the corners towards the middle
// (state 0), a flicker of key pairs around K and L (state 1), then a ring from P (states 2 to 4)
// that must reach left Ctrl and fade before the sweep starts again.
#include <array>
#include <cstddef>

#include "lighting/preview_engine.h"

namespace quillmar {
namespace {

using ScriptRow = std::array<std::uint8_t, 6>;

constexpr int kScriptRows = 20;
constexpr int kScriptPairSteps = 31;  // steps 0..30 light a pair; step 31 waits

// The keys of state 0, one row a tick; unused places hold kNone.
constexpr std::array<ScriptRow, kScriptRows> kScriptRowKeys = [] {
    using namespace matrix_key;
    constexpr std::uint8_t x = kNone;
    return std::array<ScriptRow, kScriptRows>{{
        {kEsc, kPadEnter, x, x, x, x},
        {kF1, kPadDot, x, x, x, x},
        {kF2, kPad0, x, x, x, x},
        {kF3, kRight, kGrave, kPadEnter, x, x},
        {kF4, kDown, k1, kPad3, x, x},
        {kF5, kLeft, k2, kPad2, x, x},
        {kF6, kRightCtrl, k3, kPad1, kTab, kPadPlus},
        {kF7, kApp, k4, kUp, kQ, kPad6},
        {kF8, kFn, k5, kRightShift, kW, kPad5},
        {kF9, kRightAlt, k6, kSlash, kE, kPad4},
        {kEquals, kComma, k7, kFullStop, kR, x},
        {kRightBracket, kK, k8, kComma, kT, x},
        {kApostrophe, kI, k9, kK, kY, kEnter},
        {kSlash, k9, k0, kI, kU, kApostrophe},
        {kFullStop, k0, kP, k9, kI, kSemicolon},
        {kComma, kMinus, kL, k0, kO, kL},
        {kK, kEquals, kK, kP, kP, kK},
        {kI, kRightBracket, kI, kL, kLeftBracket, x},
        {k9, kApostrophe, x, x, x, x},
        {k0, kSlash, x, x, x, x},
    }};
}();

// The pairs of state 1, by step modulo 16.
constexpr std::array<std::array<std::uint8_t, 2>, 16> kScriptPairs = [] {
    using namespace matrix_key;
    return std::array<std::array<std::uint8_t, 2>, 16>{{
        {k9, kSlash},
        {k0, kFullStop},
        {kMinus, kComma},
        {kEquals, kK},
        {kRightBracket, kI},
        {kApostrophe, k9},
        {kSlash, k0},
        {kFullStop, kMinus},
        {kComma, kEquals},
        {kK, kRightBracket},
        {kI, kApostrophe},
        {kO, kSemicolon},
        {kP, kL},
        {kLeftBracket, kO},
        {kSemicolon, kP},
        {kL, kLeftBracket},
    }};
}();

// The cell of P in the column grid, where the ring starts.
constexpr int kRingColumn = 11;
constexpr int kRingRow = 2;

}  // namespace

// Effect 14, one tick: the hue counter moves on, the script takes one step, every key fades
// (faster than the other effects) and shows its colour.
void PreviewEngine::script(const TickInput& in) {
    using namespace matrix_key;
    ++hueCounter_;  // 8 bits: wraps at 256, so every hue indexes the colour wheel
    const auto light = [this, &in](std::uint8_t key, int hueStep) {
        if (key == kNone || !kInSpiralList[key]) {
            return;
        }
        scriptKeys_.level[key] = 255;
        if (in.multicolour) {
            hueCounter_ = static_cast<std::uint8_t>(hueCounter_ + hueStep);
            scriptKeys_.hue[key] = hueCounter_;
        }
    };
    switch (scriptState_) {
        case 0:
            // The step counter may come from another effect when the keyboard changed the
            // effect without a restart; a step past the last row ends the sweep.
            if (stepCounter_ >= 0 && stepCounter_ < kScriptRows) {
                for (const std::uint8_t key :
                     kScriptRowKeys[static_cast<std::size_t>(stepCounter_)]) {
                    light(key, 11);
                }
            }
            ++stepCounter_;
            if (stepCounter_ < 0 || stepCounter_ >= kScriptRows) {
                stepCounter_ = 0;
                scriptState_ = 1;
            }
            break;
        case 1:
            if (stepCounter_ >= 0 && stepCounter_ < kScriptPairSteps) {
                for (const std::uint8_t key :
                     kScriptPairs[static_cast<std::size_t>(stepCounter_ % 16)]) {
                    light(key, 1);
                }
                ++stepCounter_;
            } else if (scriptKeys_.level[kL] == 0) {
                stepCounter_ = 0;
                scriptState_ = 2;
            }
            break;
        case 2:
            scriptPlanes_.putSource(kRingColumn, kRingRow);
            scriptState_ = 3;
            break;
        case 3:
            strike(scriptPlanes_, scriptKeys_, in.multicolour);
            scriptPlanes_.spread();
            if (scriptKeys_.level[kLeftCtrl] != 0) {
                scriptState_ = 4;
            }
            break;
        default:
            if (scriptKeys_.level[kLeftCtrl] == 0) {
                stepCounter_ = 0;
                scriptState_ = 0;
            }
            break;
    }
    paint(scriptKeys_, Fade::Effect14, in);
}

}  // namespace quillmar
