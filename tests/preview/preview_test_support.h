// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers of the lighting preview tests: a scripted random source, the matrix positions of the
// preview's keys written out by hand, and frames to compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "lighting/lighting_record.h"
#include "lighting/preview_engine.h"

namespace quillmar {

inline void PrintTo(const RgbColour& colour, std::ostream* out) {
    *out << '(' << int{colour.red} << ',' << int{colour.green} << ',' << int{colour.blue} << ')';
}

namespace preview_test {

inline constexpr RgbColour kRed{255, 0, 0};
inline constexpr RgbColour kBlack{0, 0, 0};

// A random source that hands out the given numbers in turn, starting over after the last.
class ScriptedRandom final : public PreviewRandom {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> numbers) : numbers_(std::move(numbers)) {
        if (numbers_.empty()) {
            numbers_.push_back(0);
        }
    }
    std::uint32_t next() override {
        const std::uint32_t number = numbers_[next_];
        next_ = (next_ + 1) % numbers_.size();
        return number;
    }

private:
    std::vector<std::uint32_t> numbers_;
    std::size_t next_ = 0;
};

// The matrix positions of the keys the preview colours: every key button's position except right
// Win (112) and the G keys (125), with Fn (110). Written out from the keyboard's key position
// table: Esc 0, F1..F12 1..12, Print 14, Scroll 15, Pause 16; grave 21 to keypad - 41; Tab 42 to
// keypad + 62; CapsLock 63 to apostrophe 74, Enter 76, keypad 4..6 80..82; left Shift 84 to
// slash 95, right Shift 97, Up 99, keypad 1..3 101..103, keypad Enter 104; left Ctrl 105, left
// Win 106, left Alt 107, Space 108, right Alt 109, Fn 110, App 111, right Ctrl 113, Left 119,
// Down 120, Right 121, keypad 0 123, keypad . 124.
inline std::vector<int> previewKeyPositions() {
    std::vector<int> keys;
    const auto range = [&keys](int first, int last) {
        for (int p = first; p <= last; ++p) {
            keys.push_back(p);
        }
    };
    range(0, 12);
    range(14, 16);
    range(21, 41);
    range(42, 62);
    range(63, 74);
    range(76, 76);
    range(80, 82);
    range(84, 95);
    range(97, 97);
    range(99, 99);
    range(101, 104);
    range(105, 111);
    range(113, 113);
    range(119, 121);
    range(123, 124);
    return keys;
}

// Matrix positions of single keys, from the keyboard's key position table.
namespace pos {
inline constexpr int Esc = 0, F1 = 1, F2 = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8,
                     F9 = 9, F10 = 10, F11 = 11, F12 = 12, Print = 14, Scroll = 15, Pause = 16;
inline constexpr int Grave = 21, Key1 = 22, Key2 = 23, Key3 = 24, Key6 = 27, Key9 = 30, Key0 = 31,
                     Minus = 32, Equals = 33, Backspace = 34, Insert = 35, NumLock = 38,
                     PadSlash = 39, PadStar = 40, PadMinus = 41;
inline constexpr int Tab = 42, Q = 43, W = 44, T = 47, Y = 48, O = 51, P = 52, LeftBracket = 53,
                     Backslash = 55, Pad7 = 59, PadPlus = 62;
inline constexpr int CapsLock = 63, A = 64, H = 69, L = 72, Semicolon = 73, Apostrophe = 74,
                     Enter = 76, Pad5 = 81;
inline constexpr int LeftShift = 84, K45 = 85, Z = 86, B = 90, N = 91, Comma = 93, FullStop = 94,
                     Slash = 95, RightShift = 97, Up = 99, Pad1 = 101, PadEnter = 104;
inline constexpr int LeftCtrl = 105, LeftWin = 106, LeftAlt = 107, Space = 108, RightAlt = 109,
                     Fn = 110, App = 111, RightWin = 112, RightCtrl = 113, Left = 119, Pad0 = 123,
                     PadDot = 124, GKeys = 125;
}  // namespace pos

// Expected colours by matrix position; a position that is not listed expects no colour.
using ExpectedFrame = std::map<int, RgbColour>;

// Every preview key in one colour.
inline ExpectedFrame everyKey(RgbColour colour) {
    ExpectedFrame frame;
    for (const int p : previewKeyPositions()) {
        frame[p] = colour;
    }
    return frame;
}

// The frame with the given keys set to a colour.
inline ExpectedFrame with(ExpectedFrame frame, std::initializer_list<int> positions,
                          RgbColour colour) {
    for (const int p : positions) {
        frame[p] = colour;
    }
    return frame;
}

// Checks every one of the 126 positions of the frame against the expectation.
inline void expectFrame(const PreviewFrame& frame, const ExpectedFrame& expected) {
    for (int p = 0; p < kPreviewPositionCount; ++p) {
        const auto it = expected.find(p);
        const std::optional<RgbColour> want =
            it == expected.end() ? std::nullopt : std::optional<RgbColour>(it->second);
        EXPECT_EQ(frame.colours[static_cast<std::size_t>(p)], want) << "matrix position " << p;
    }
}

// Ticks an engine n times with the same settings and returns the last frame.
inline const PreviewFrame& tickTimes(PreviewEngine& engine, int n, int effect, bool multicolour,
                                     RgbColour colour, std::uint8_t direction) {
    const PreviewFrame* frame = nullptr;
    for (int t = 0; t < n; ++t) {
        frame = &engine.tick(effect, multicolour, colour, direction);
    }
    return *frame;
}

}  // namespace preview_test
}  // namespace quillmar
