// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_message.h"

#include <gtest/gtest.h>

#include "keys/virtual_key_table.h"

namespace quillmar {
namespace {

// One row of the table below: a virtual key and the hook's key data go in, a key code is expected
// out, and name only labels a failing row.
struct MessageCase {
    const char* name;
    std::uint32_t virtualKey;
    std::uint32_t keyData;
    KeyCode expected;
};

class KeyCodeOfKeyMessage : public ::testing::TestWithParam<MessageCase> {};

// Each row runs as its own test, and the row's name is streamed after the comparison so a failure
// says which row broke.
TEST_P(KeyCodeOfKeyMessage, TurnsHookDataIntoKeyCodes) {
    EXPECT_EQ(keyCodeOfKeyMessage(GetParam().virtualKey, GetParam().keyData), GetParam().expected)
        << GetParam().name;
}

// The rows pin these rules. A scan code gives the code, as 0x1E gives 0x01E for A. Its extended
// flag adds 0x100 (right Ctrl 0x1D gives 0x11D), but right Shift and Break end as 0x036 and 0x045.
// A zero scan code falls back to the virtual key's table code (Page Up 0x21 gives 0x149). Scan
// code 0x54 becomes 0x137 even for an unmapped key. An unknown virtual key with empty key data
// gives kNoKey.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCodeOfKeyMessage,
    ::testing::Values(MessageCase{"A", 0x41, keyDataOf(0x1E, false), 0x01E},
                      MessageCase{"Alt+Print Screen", 0x2C, keyDataOf(0x54, false), 0x137},
                      MessageCase{"Print Screen", 0x2C, keyDataOf(0x37, true), 0x137},
                      MessageCase{"Page Up without scan code", 0x21, 0, 0x149},
                      MessageCase{"extended flag only", 0x21, keyDataOf(0x00, true), 0x149},
                      MessageCase{"Ctrl+Break", 0x03, keyDataOf(0x46, true), 0x045},
                      MessageCase{"Break from the table", 0x03, 0, 0x045},
                      MessageCase{"extended right Shift", 0xA1, keyDataOf(0x36, true), 0x036},
                      MessageCase{"right Shift", 0xA1, keyDataOf(0x36, false), 0x036},
                      MessageCase{"Num Lock", 0x90, keyDataOf(0x45, true), 0x145},
                      MessageCase{"Pause", 0x13, keyDataOf(0x45, false), 0x045},
                      MessageCase{"right Ctrl", 0xA3, keyDataOf(0x1D, true), 0x11D},
                      MessageCase{"no mapping keeps the scan code", 0xFF, keyDataOf(0x00, true),
                                  0x100},
                      MessageCase{"no mapping, Sys Req still becomes Print Screen", 0xFF,
                                  keyDataOf(0x54, false), 0x137},
                      MessageCase{"release bit and repeat count ignored", 0x41,
                                  keyDataOf(0x1E, false, true) | 0x4000FFFFu, 0x01E},
                      MessageCase{"unknown virtual key", 0x0A, 0, kNoKey},
                      MessageCase{"virtual key beyond the table", 0x1234, 0, kNoKey}));

// Rows are not in virtual-key order: Page Up 0x21 is row 201, while the digits 0x31..0x39 are rows
// 2..10. The codes 0x00, 0xFF and 256 all give 0, the value for no row.
TEST(VirtualKeyTable, RowsOfTheListedCodes) {
    EXPECT_EQ(keyRowOfVirtualKey(0x21), 201);
    EXPECT_EQ(keyRowOfVirtualKey(0x31), 2);
    EXPECT_EQ(keyRowOfVirtualKey(0x39), 10);
    EXPECT_EQ(keyRowOfVirtualKey(0x70), 59);
    EXPECT_EQ(keyRowOfVirtualKey(0x79), 68);
    EXPECT_EQ(keyRowOfVirtualKey(0xEB), 123);
    EXPECT_EQ(keyRowOfVirtualKey(0x00), 0);
    EXPECT_EQ(keyRowOfVirtualKey(0xFF), 0);
    EXPECT_EQ(keyRowOfVirtualKey(256), 0);
    EXPECT_EQ(keyCodeOfVirtualKey(0xA3), 0x11D);
    EXPECT_EQ(keyCodeOfVirtualKey(0x6F), 0x135);
    // Counts the virtual keys 0..255 that have a row, so adding or dropping a row anywhere in the
    // table fails the check against 134.
    int listed = 0;
    for (std::uint32_t vk = 0; vk < 256; ++vk) {
        listed += keyRowOfVirtualKey(vk) != 0 ? 1 : 0;
    }
    EXPECT_EQ(listed, 134);
}

}  // namespace
}  // namespace quillmar
