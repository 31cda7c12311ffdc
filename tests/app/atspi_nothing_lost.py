#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The driver of atspi_nothing_lost_test.sh.

  atspi_nothing_lost.py --profile-file FILE       writes the profile file the keyboard starts with
  atspi_nothing_lost.py --drive TRACE_FILE CLI    drives the running program (CLI: quillmar-cli,
                                                  for `sim fault` and `sim press`)
  atspi_nothing_lost.py --check STATE_FILE        what the simulated keyboard holds afterwards
"""
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, '..', 'data'))
from atspi_common import expect_all_named, find_app, nodes, showing, showing_enabled  # noqa: E402
from make_reference_profile import (DEVICE_INFO_TEMPLATE, IMAGE_SIZE, MACRO, RECORDS_AT,  # noqa: E402
                                    BLOCK_BYTES, g_key_identifier, header, macro_block)
from sim_state import state_or_fail  # noqa: E402
from ui_wait import UiTrace, fail, wait_until  # noqa: E402

KEY_A, KEY_Q, KEY_W = 0x1E, 0x10, 0x11
USAGE = {KEY_A: 0x04, KEY_Q: 0x14, KEY_W: 0x1A}
TABLE_SIZE, TABLE_CHUNKS = 512, 10  # the simulated keyboard's default controller, 320f:505b
MACROS = [(1, 'one', 1, [(20, KEY_A, 0), (0, KEY_A, 1)]),
          (2, 'two', 1, [(30, KEY_W, 0), (0, KEY_W, 1), (10, KEY_Q, 0), (0, KEY_Q, 1)])]
BUTTON_ROLES = ('push button', 'toggle button', 'check box', 'radio button')
MAIN_TITLE = 'Quillmar - Tarnel TK7400QX'


def profile_file(path):
    """Macros one and two; A plays two in Profile 3 (block 2)."""
    data = bytearray(IMAGE_SIZE)
    data[0:32] = header(len(MACROS), 0)
    data[32:64] = DEVICE_INFO_TEMPLATE
    for slot in range(256, 274):
        struct.pack_into('<HH', data, RECORDS_AT + 16 * slot, 0, g_key_identifier(slot))
    struct.pack_into('<HHiII', data, RECORDS_AT + BLOCK_BYTES * 2 + 16 * KEY_A, MACRO, 0, 2, 0, 0)
    with open(path, 'wb') as out:
        out.write(bytes(data) + b''.join(macro_block(*m) for m in MACROS))


def sim(cli, *args):
    subprocess.run([cli] + list(args), check=True, stdout=subprocess.DEVNULL)


class Program:
    def __init__(self, pyatspi, trace_file):
        self.pyatspi = pyatspi
        self.trace = UiTrace(trace_file)
        self.app = find_app(pyatspi)

    def window(self, title, seconds=30):
        def showing_window():
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                if window is not None and window.name == title and showing(self.pyatspi, window):
                    return window
            return None
        return wait_until(showing_window, 'the window "%s"' % title, seconds)

    def control(self, root, name, roles=BUTTON_ROLES, seconds=30):
        def enabled():
            for node in nodes(root):
                try:
                    if (node.name == name and node.getRoleName() in roles
                            and showing_enabled(self.pyatspi, node)):
                        return node
                except Exception:  # noqa: BLE001 - gone
                    pass
            return None
        return wait_until(enabled, 'an enabled control "%s"' % name, seconds)

    def press(self, root, name, roles=BUTTON_ROLES):
        self.control(root, name, roles).queryAction().doAction(0)

    def pick(self, combo, item):
        """Picks an entry of a list box as a keyboard user does: Alt+Down opens the list, the
        entry is highlighted, Enter takes it. (Highlighting alone chooses nothing.)"""
        combo.queryComponent().grabFocus()
        subprocess.run(['xdotool', 'key', 'alt+Down'], check=True)
        self.press(combo, item, ('list item',))
        subprocess.run(['xdotool', 'key', 'Return'], check=True)

    def message(self, seconds=30):
        """The message box on screen: (its text, its window)."""
        def box():
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                try:
                    if window is None or not showing(self.pyatspi, window):
                        continue
                    if (window.getRoleName() not in ('alert', 'dialog')
                            or window.name == MAIN_TITLE
                            or window.name.startswith('Key settings')):
                        continue
                    for node in nodes(window):
                        if (node.getRoleName() == 'label' and len(node.name or '') > 30
                                and showing(self.pyatspi, node)):
                            return node.name, window
                except Exception:  # noqa: BLE001 - gone
                    pass
            return None
        return wait_until(box, 'a message box', seconds)

    def answer(self, expected_start, button):
        text, box = self.message()
        if not text.startswith(expected_start):
            fail('expected a message beginning %r, got %r' % (expected_start, text))
        print('message: %s' % text)
        self.press(box, button)
        wait_until(lambda: not showing(self.pyatspi, box), 'the message box to close', 10)


def drive(trace_file, cli):
    import pyatspi
    program = Program(pyatspi, trace_file)
    trace = program.trace
    trace.wait_for('window shown')
    trace.wait_job_done(0, 'the connection')
    main = program.window(MAIN_TITLE)
    program.control(main, 'Profile 2', ('check box',))

    # 1. In Profile 2, Q's key settings: the macro page opens on the first macro, "one"; it is
    # deleted, "two" is selected and picked, OK gives Q "two", and Apply writes it all.
    program.press(main, 'Q')
    dialog = program.window('Key settings \u2014 Q')
    program.press(dialog, 'Macro', ('page tab',))
    # The macro list is an editable combo box (its edit field is "Macros"); a screen reader hears
    # the selected macro's name as the box's name.
    def macro_list(dialog):
        def find():
            for node in nodes(dialog):
                if (node.getRoleName() == 'combo box' and showing(pyatspi, node)
                        and any(child.name == 'Macros' for child in nodes(node, max_depth=1))):
                    return node
            return None
        return wait_until(find, 'the macro list')
    macros = macro_list(dialog)
    wait_until(lambda: macros.name == 'one', 'the macro "one" selected')
    program.press(dialog, 'Delete macro')
    wait_until(lambda: macros.name == 'two', '"one" to go and "two" to be selected')
    program.pick(macros, 'two')  # shown is not chosen: the user picks it
    program.press(dialog, 'OK')
    wait_until(lambda: not showing(pyatspi, dialog), 'the key settings to close', 10)
    mark = trace.mark()
    program.press(main, 'Apply')
    trace.wait_job_done(mark, 'Apply')

    # 2. W plays "two" as well, but the keyboard refuses the macro area of this Apply.
    program.press(main, 'W')
    dialog = program.window('Key settings \u2014 W')
    program.press(dialog, 'Macro', ('page tab',))
    program.pick(macro_list(dialog), 'two')
    program.press(dialog, 'OK')
    wait_until(lambda: not showing(pyatspi, dialog), 'the key settings to close', 10)
    sim(cli, 'sim', 'fault', 'skipReports=1,errorReplies=1')
    mark = trace.mark()
    program.press(main, 'Apply')
    # The message comes with the job's end (the worker is idle once it is closed).
    program.answer('Your changes could not be written to the keyboard: the keyboard did not '
                   'take the macros.', 'OK')
    trace.wait_job_done(mark, 'the failing Apply')
    program.control(main, 'Apply')  # still enabled: the edit is kept

    # 3. The keyboard switches to Profile 3 by itself; the read that follows gets its active
    # profile and three key tables, and then the macro area is refused.
    sim(cli, 'sim', 'fault', 'skipReports=%d,errorReplies=1' % (1 + 3 * TABLE_CHUNKS))
    mark = trace.mark()
    sim(cli, 'sim', 'press', 'profile', '2')
    program.answer("The keyboard's settings could not be read: its macros could not be read.",
                   'No')
    trace.wait_job_done(mark, 'the failed read')
    # Neither a key edit nor Apply writes the stand-in over the keyboard.
    program.press(main, 'E')
    program.answer("The keyboard's settings have not been read", 'No')
    program.press(main, 'Apply')
    program.answer("The keyboard's settings have not been read", 'No')
    expect_all_named(pyatspi, main)


def entry(blocks, profile, key):
    """The key table entry of a key in a profile, found through the default key table."""
    defaults, tables = blocks['default_key_table'], blocks['key_tables']
    for position in range(128):
        if tuple(defaults[3 * position:3 * position + 3]) == (2, 2, USAGE[key]):
            at = profile * TABLE_SIZE + 3 * position
            return tuple(tables[at:at + 3])
    fail('no position for key %#x' % key)
    return None


def check(path):
    blocks = state_or_fail(path)
    area = blocks['macro_area']
    marker, length, count = struct.unpack_from('<HHH', area, 0)
    print('state file: %d macro(s), A of Profile 3 %s, Q of Profile 2 %s, W of Profile 2 %s, '
          'active profile %d' % (count, entry(blocks, 2, KEY_A), entry(blocks, 1, KEY_Q),
                                 entry(blocks, 1, KEY_W), blocks['device_info'][10]))
    if marker != 0x55AA or count != 1:
        fail('expected one macro on the keyboard')
    (offset,) = struct.unpack_from('<H', area, 16)
    (actions,) = struct.unpack_from('<H', area, offset)
    if actions != 4:
        fail('the macro left is not "two" (%d actions)' % actions)
    if entry(blocks, 2, KEY_A) != (5, 1, 0):
        fail('A of Profile 3 does not play "two", now the first macro')
    if entry(blocks, 1, KEY_Q) != (5, 1, 0):
        fail('Q of Profile 2 does not play "two"')
    if entry(blocks, 1, KEY_W) != (2, 2, USAGE[KEY_W]):
        fail('W of Profile 2 changed although its Apply failed')
    if blocks['device_info'][10] != 2:
        fail('the keyboard is not on Profile 3')


if __name__ == '__main__':
    if sys.argv[1] == '--profile-file':
        profile_file(sys.argv[2])
    elif sys.argv[1] == '--drive':
        drive(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2])
