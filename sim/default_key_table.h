// The factory key table of the simulated keyboard.
#pragma once

#include <array>
#include <cstdint>

namespace quillmar::sim {

// 128 three-byte entries, eight per matrix column. The first eight columns are the table the
// program has built in before it has read one from a keyboard; the rest place every other key
// of the keyboard. The 126-position controller uses the first 378 bytes.
const std::array<std::uint8_t, 512>& factoryDefaultKeyTable();

}  // namespace quillmar::sim
