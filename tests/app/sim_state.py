# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The simulated keyboard's state file (written as the program stops, and after each write the
keyboard takes), read by the tests and benchmarks that check what reached the keyboard.

Layout: the magic b'QUILLMAR-SIM\\x01', vendor and product (u16 each), then each memory of the
keyboard as a u32 length (little-endian) and its bytes, in the order of BLOCKS, and nothing after.

    read_state(path)      {block name: bytes}; StateFileError when the file is not a whole state
                          file (OSError when it cannot be read)
    state_or_fail(path)   the same, or the test fails saying what is wrong with the file
"""
import struct

from ui_wait import fail

MAGIC = b'QUILLMAR-SIM\x01'
BLOCKS = ('device_info', 'parameters', 'key_tables', 'default_key_table', 'key_colours',
          'macro_area')
_LENGTH = struct.Struct('<I')


class StateFileError(Exception):
    """The file is not a simulator state file, or it ends early or goes on after its blocks."""


def parse_state(data, where='the state file'):
    """The blocks of a state file's bytes by name."""
    if not data.startswith(MAGIC):
        raise StateFileError('%s is not a simulator state file' % where)
    pos = len(MAGIC) + 4  # vendor and product
    blocks = {}
    for name in BLOCKS:
        if pos + _LENGTH.size > len(data):
            raise StateFileError('%s ends before the block %s' % (where, name))
        (length,) = _LENGTH.unpack_from(data, pos)
        pos += _LENGTH.size
        if pos + length > len(data):
            raise StateFileError('%s ends inside the block %s (%d of %d bytes)'
                                 % (where, name, len(data) - pos, length))
        blocks[name] = data[pos:pos + length]
        pos += length
    if pos != len(data):
        raise StateFileError('%s goes on for %d bytes after its last block'
                             % (where, len(data) - pos))
    return blocks


def read_state(path):
    with open(path, 'rb') as state:
        return parse_state(state.read(), 'the state file ' + path)


def state_or_fail(path):
    try:
        return read_state(path)
    except OSError as error:
        fail('cannot read the state file %s: %s' % (path, error.strerror or error))
    except StateFileError as error:
        fail(str(error))
    return None
