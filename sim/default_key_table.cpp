#include "sim/default_key_table.h"

#include <cstddef>

#include "device/device_watch.h"

namespace quillmar::sim {
namespace {

struct Entry {
    std::uint8_t kind, a, b;
};

constexpr Entry kNone{0, 0, 0};
constexpr Entry key(std::uint8_t usage) {
    return {2, 2, usage};
}
constexpr Entry modifier(std::uint8_t bit) {
    return {2, 1, bit};
}

// Matrix columns 8 to 15, eight positions each; columns 0 to 7 are the built-in table.
// clang-format off
constexpr Entry kEntries[64] = {
    // F7 7 U J M RCtrl Insert Home
    key(0x40), key(0x24), key(0x18), key(0x0D), key(0x10), modifier(0x10), key(0x49), key(0x4A),
    // F8 8 I K , RWin PageUp Delete
    key(0x41), key(0x25), key(0x0C), key(0x0E), key(0x36), modifier(0x80), key(0x4B), key(0x4C),
    // F9 9 O L . End PageDown Left
    key(0x42), key(0x26), key(0x12), key(0x0F), key(0x37), key(0x4D), key(0x4E), key(0x50),
    // F10 0 P ; / Right Up Down
    key(0x43), key(0x27), key(0x13), key(0x33), key(0x38), key(0x4F), key(0x52), key(0x51),
    // F11 - [ ' RShift NumLock Keypad/ Keypad*
    key(0x44), key(0x2D), key(0x2F), key(0x34), modifier(0x20), key(0x53), key(0x54), key(0x55),
    // F12 Backspace ] Enter \ Keypad- Keypad+ KeypadEnter
    key(0x45), key(0x2A), key(0x30), key(0x28), key(0x31), key(0x56), key(0x57), key(0x58),
    // Keypad 1..8
    key(0x59), key(0x5A), key(0x5B), key(0x5C), key(0x5D), key(0x5E), key(0x5F), key(0x60),
    // Keypad 9, Keypad 0, Keypad ., the ISO key beside left Shift
    key(0x61), key(0x62), key(0x63), key(0x64), kNone, kNone, kNone, kNone,
};
// clang-format on

std::array<std::uint8_t, 512> build() {
    std::array<std::uint8_t, 512> table = builtInDefaultKeyTable();
    for (std::size_t i = 0; i < 64; ++i) {
        table[3 * (64 + i)] = kEntries[i].kind;
        table[3 * (64 + i) + 1] = kEntries[i].a;
        table[3 * (64 + i) + 2] = kEntries[i].b;
    }
    return table;
}

}  // namespace

const std::array<std::uint8_t, 512>& factoryDefaultKeyTable() {
    static const std::array<std::uint8_t, 512> table = build();
    return table;
}

}  // namespace quillmar::sim
