#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes reference_profile.fwc byte by byte from the documented profile file format.

The file is made here, not by the program, so that every reader of the program (the image load,
the import check, `quillmar-cli check` and `show`) is tested against bytes it did not write
itself. The records it holds are listed in reference_profile.md; the tests check them.

Layout (all numbers little-endian):
  0      32-byte header
  32     32-byte device-info template
  64     4 blocks x 512 key function records of 16 bytes (type u16, extra u16, value i32,
         mark u32, spare u32); record of key index k in block b at 64 + 8192 b + 16 k
  32832  N macro blocks of 32512 bytes
  then   the text area: UTF-16 texts with their terminators, at the offsets their records hold

Usage: make_reference_profile.py [OUTPUT]   (default: reference_profile.fwc beside this script)
"""

import os
import struct
import sys

IMAGE_SIZE = 32832
MACRO_BLOCK_SIZE = 32512
RECORDS_AT = 64
BLOCK_BYTES = 512 * 16

DEVICE_INFO_TEMPLATE = bytes.fromhex(
    "4B482000" "20800000" "04000002" "00000000" "450C0379" "4F1C0E00") + bytes(8)

# Record types.
DISABLED, SINGLE_KEY, LAUNCH_PROGRAM, MACRO, STOP_MACRO, TEXT_BLOCK, MEDIA, FUNCTION_KEY = (
    1, 2, 3, 4, 5, 6, 7, 8)


def utf16(text):
    """The text in UTF-16 with its terminating 0."""
    return text.encode("utf-16-le") + b"\x00\x00"


def g_key_identifier(slot):
    """The identifier of G-key slot 256..273 kept in the extra field."""
    n = slot - 256
    return 0x0301 + n if n < 9 else 0x1301 + n - 9


# Side texts, in record order (the order a packer lays them out).
TEXT_BLOCK_TEXT = "Hello, \u4e16\u754c"  # "Hello, " and two CJK characters
PROGRAM_PATH = "/usr/bin/gimp"
TEXT_AREA = utf16(TEXT_BLOCK_TEXT) + utf16(PROGRAM_PATH)
TEXT_BLOCK_OFFSET = 0
PROGRAM_PATH_OFFSET = len(utf16(TEXT_BLOCK_TEXT))

# (block, key index, type, extra, value, mark)
RECORDS = [
    (0, 0x01, DISABLED, 0, 0, 0),                 # Esc: disabled
    (0, 0x02, 0, 0, 0, 1),                        # 1: default, marked
    (0, 0x12, MEDIA, 0, 6, 0),                    # E: media list entry 6
    (0, 0x1E, SINGLE_KEY, 0, 0x02A, 0),           # A: sends Left Shift
    (0, 0x20, TEXT_BLOCK, 0, TEXT_BLOCK_OFFSET, 0),   # D: a text block
    (0, 0x21, FUNCTION_KEY, 0, 3, 0),             # F: function key list entry 3
    (0, 0x2E, LAUNCH_PROGRAM, 0, PROGRAM_PATH_OFFSET, 0),  # C: launches a program
    (0, 0x30, MACRO, 3, 2, 0),                    # B: macro 2, 3 cycles
    (0, 0x9D, STOP_MACRO, 0, 0, 0),               # Right Ctrl (0x11D): stops the macro
    (0, 256, MACRO, 1, 1, 0),                     # G1: macro 1
    (1, 0x1E, DISABLED, 0, 0, 0),                 # profile 1, A: disabled
    (2, 264, SINGLE_KEY, g_key_identifier(264), 0x01E, 0),  # profile 2, G9: sends A
    (3, 0x1E, SINGLE_KEY, 0, 0x030, 0),           # block 3, A: sends B
]

# (identifier, name, cycles, [(delay ms, key code, state 0 press / 1 release)])
MACROS = [
    (1, "Greeting", 1, [(50, 0x01E, 0), (30, 0x01E, 1), (10, 0x02A, 0), (0, 0x02A, 1)]),
    (2, "Two", 3, [(1230, 0x01C, 0), (0, 0x01C, 1)]),
]


def header(macro_count, text_size):
    head = bytearray(32)
    struct.pack_into("<HHHHIHHIIIHB", head, 0,
                     0x4446, 32, 3, 1,
                     macro_count * MACRO_BLOCK_SIZE + text_size + IMAGE_SIZE,
                     2048, macro_count, text_size, 0, 0, 0, 0)
    head[31] = sum(head[0:31]) % 256
    return bytes(head)


def image():
    data = bytearray(IMAGE_SIZE)
    data[0:32] = header(len(MACROS), len(TEXT_AREA))
    data[32:64] = DEVICE_INFO_TEMPLATE
    # Block 0's G-key slots carry their identifiers, as in the default image.
    for slot in range(256, 274):
        struct.pack_into("<HH", data, RECORDS_AT + 16 * slot, 0, g_key_identifier(slot))
    for block, key, kind, extra, value, mark in RECORDS:
        struct.pack_into("<HHiII", data, RECORDS_AT + BLOCK_BYTES * block + 16 * key,
                         kind, extra, value, mark, 0)
    return bytes(data)


def macro_block(identifier, name, cycles, actions):
    block = bytearray(MACRO_BLOCK_SIZE)
    encoded = utf16(name)
    block[0:len(encoded)] = encoded
    struct.pack_into("<BBHHHHH", block, 500, cycles, 0, 0, 0, identifier, len(actions), 0)
    for i, (delay, key, state) in enumerate(actions):
        struct.pack_into("<IHH", block, 512 + 8 * i, delay, key, state)
    return bytes(block)


def profile_file():
    return image() + b"".join(macro_block(*m) for m in MACROS) + TEXT_AREA


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "reference_profile.fwc")
    with open(output, "wb") as out:
        out.write(profile_file())


if __name__ == "__main__":
    main()
