#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The key-assignment dialog in the real program under a virtual X server, driven with xdotool as a
user would: a click on key A opens the dialog beside the key, a key pressed on the keyboard ("b")
is captured, OK and the main window's Apply put it on the simulated keyboard; then G1 gets a macro
recorded by typing "ab". After `quillmar /Kill` the simulator's state file must hold A's entry,
G1's entry and the macro area. Screenshots of the dialog are kept in the artifacts folder.

    composite_xvfb_test.py QUILLMAR DATA_FOLDER ARTIFACTS   (run inside tests/support/own-xvfb)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_env import private_environment  # noqa: E402
from sim_state import read_state, state_or_fail  # noqa: E402
from ui_wait import UiTrace, fail, wait_until  # noqa: E402

MAIN_TITLE = 'Quillmar - Tarnel TK7400QX'
# The dialog's title names the key it edits.
DIALOG_TITLE = 'Key settings \u2014 %s'


def skin_rects(path):
    rects = {}
    section = ''
    for line in open(path, encoding='utf-8'):
        line = line.strip()
        if line.startswith('['):
            section = line.strip('[]')
        elif '=' in line and section == 'BUTTONINFO':
            key, value = line.split('=', 1)
            numbers = value.split(',')
            if len(numbers) >= 4:
                rects[key] = tuple(int(n) for n in numbers[:4])
    return rects


def window_origin(title):
    """The upper-left corner of a window with this title, or None."""
    found = subprocess.run(['xwininfo', '-name', title], capture_output=True, text=True)
    if found.returncode != 0:
        return None
    x = y = None
    for line in found.stdout.splitlines():
        if 'Absolute upper-left X' in line:
            x = int(line.split(':')[1])
        elif 'Absolute upper-left Y' in line:
            y = int(line.split(':')[1])
        elif 'Map State:' in line and 'IsViewable' not in line:
            return None
    return (x, y) if x is not None else None


def window_id(title):
    """The id of the window with this title, or None."""
    found = subprocess.run(['xwininfo', '-name', title], capture_output=True, text=True)
    for line in found.stdout.splitlines():
        if 'Window id:' in line:
            return int(line.split()[3], 16)
    return None


def has_focus(title):
    """True when the window with this title has the keyboard focus, so typed keys reach it."""
    wanted = window_id(title)
    focus = subprocess.run(['xdotool', 'getwindowfocus'], capture_output=True, text=True)
    return wanted is not None and focus.returncode == 0 and int(focus.stdout) == wanted


def click(origin, rect):
    """A click in the middle of rect of the window at origin. The X server hands the program its
    events in order, so the next click or key is taken after this one without a pause."""
    x, y, w, h = rect
    subprocess.run(['xdotool', 'mousemove', str(origin[0] + x + w // 2),
                    str(origin[1] + y + h // 2), 'click', '1'], check=True)


def button_on_screen(origin, rect):
    x, y, w, h = rect
    return (origin[0] + x, origin[1] + y, origin[0] + x + w, origin[1] + y + h)


def open_dialog(origin, rect, screen, title, what):
    """Clicks the main window's button at rect and waits for the key-assignment dialog titled
    `title` at its place beside the button, with the keyboard focus; returns the dialog's
    origin."""
    click(origin, rect)
    wait_until(lambda: window_origin(title), what)
    expected = placement(button_on_screen(origin, rect), 560, 440, screen)
    wait_until(lambda: window_origin(title) == expected,
               '%s at %s, beside its key' % (what, expected), 10,
               lambda message: fail('%s; it is at %s' % (message, window_origin(title))))
    wait_until(lambda: has_focus(title), 'the keyboard focus in ' + what, 10)
    return expected


def shot(artifacts, name):
    if shutil.which('import') is None:
        return  # imagemagick is not installed: no pictures, the checks still run
    subprocess.run(['import', '-window', 'root', os.path.join(artifacts, name + '.png')],
                   check=False)


def entry_of(state, profile, wanted_default):
    """The entry of profile's key table at the place whose default entry is `wanted_default`."""
    default = state['default_key_table']
    size = len(default)
    for p in range(size // 3):
        if tuple(default[3 * p:3 * p + 3]) == wanted_default:
            table = state['key_tables'][profile * size:(profile + 1) * size]
            return tuple(table[3 * p:3 * p + 3])
    fail('no key with the default entry %s' % (wanted_default,))


def placement(button, width, height, screen):
    """Where the dialog opens beside the button (left, top, right, bottom): right and below,
    right and above, left and below, left and above, else right and below."""
    left, top, right, bottom = button
    right_fits = screen[0] - right >= width
    left_fits = left >= width
    below_fits = screen[1] - bottom >= height
    above_fits = top >= height
    for fits, pos in ((right_fits and below_fits, (right, bottom)),
                      (right_fits and above_fits, (right, top - height)),
                      (left_fits and below_fits, (left - width, bottom)),
                      (left_fits and above_fits, (left - width, top - height))):
        if fits:
            return pos
    return (right, bottom)


def main():
    app, data, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    main_rects = skin_rects(os.path.join(data, 'Skins', 'Main.ini'))
    dialog_rects = skin_rects(os.path.join(data, 'Skins', 'Composite.ini'))
    work = tempfile.mkdtemp()
    program = None
    try:
        env = private_environment(work)
        state = work + '/keyboard.state'
        trace = open(work + '/trace', 'w')
        program = subprocess.Popen([app, '--simulate=' + state], env=env, stderr=trace)
        trace = UiTrace(work + '/trace')
        trace.wait_for('window shown', timeout=60)
        # It reads the keyboard once connected; a key clicked meanwhile would be overwritten.
        trace.wait_job_done(0, 'the connection', timeout=60)
        origin = wait_until(lambda: window_origin(MAIN_TITLE), 'main window on the screen')
        screen_size = subprocess.run(['xdotool', 'getdisplaygeometry'], capture_output=True,
                                     text=True, check=True).stdout.split()
        screen = (int(screen_size[0]), int(screen_size[1]))

        # 1. Key A: the dialog opens beside it and holds no key: Tab moves on, Esc leaves it.
        dialog = open_dialog(origin, main_rects['KEY_01E'], screen, DIALOG_TITLE % 'A',
                             'key-assignment dialog')
        shot(artifacts, 'composite-single-key')
        subprocess.run(['xdotool', 'key', 'Tab', 'Escape'], check=True)
        wait_until(lambda: window_origin(DIALOG_TITLE % 'A') is None, 'Esc closes the dialog', 10)
        # A click on the key box asks for a key; "b" pressed on the keyboard is taken.
        dialog = open_dialog(origin, main_rects['KEY_01E'], screen, DIALOG_TITLE % 'A',
                             'key-assignment dialog')
        click(dialog, dialog_rects['FUNC_KEY_INPUT'])
        shot(artifacts, 'composite-asking-for-a-key')
        subprocess.run(['xdotool', 'key', 'b'], check=True)
        shot(artifacts, 'composite-captured-b')
        click(dialog, dialog_rects['CONTROL_OK'])
        wait_until(lambda: window_origin(DIALOG_TITLE % 'A') is None, 'dialog closed', 10)
        click(origin, main_rects['CONTROL2_APPLY'])
        wait_until(lambda: entry_of(read_state(state), 0, (2, 2, 0x04)) == (2, 2, 0x05),
                   'A on the keyboard')

        # 2. G1: a macro recorded by typing "ab".
        dialog = open_dialog(origin, main_rects['FUNC_G1'], screen, DIALOG_TITLE % 'G1',
                             'dialog for G1')
        click(dialog, dialog_rects['CONTROL_MACRO'])
        click(dialog, dialog_rects['FUNC_MACRO_ADD'])
        click(dialog, dialog_rects['FUNC_MACRO_RECORD'])
        subprocess.run(['xdotool', 'type', '--delay', '120', 'ab'], check=True)
        click(dialog, dialog_rects['FUNC_MACRO_RECORD'])
        shot(artifacts, 'composite-macro-recorded')
        click(dialog, dialog_rects['CONTROL_OK'])
        wait_until(lambda: window_origin(DIALOG_TITLE % 'G1') is None, 'dialog closed', 10)
        click(origin, main_rects['CONTROL2_APPLY'])
        wait_until(lambda: entry_of(read_state(state), 0, (6, 0xA2, 1)) == (5, 1, 0),
                   'G1 on the keyboard')

        # 3. /Kill; the state file the simulator leaves holds both.
        subprocess.run([app, '/Kill'], env=env, check=False)
        program.wait(timeout=30)
        program = None
        final = state_or_fail(state)
        a_entry = entry_of(final, 0, (2, 2, 0x04))
        g1_entry = entry_of(final, 0, (6, 0xA2, 1))
        area = final['macro_area']
        print('A: %s, G1: %s, macro area: %s' % (a_entry, g1_entry, area[:40].hex(' ')))
        if a_entry != (2, 2, 0x05):
            fail('A holds %s, not B (2, 2, 5)' % (a_entry,))
        if g1_entry != (5, 1, 0):
            fail('G1 holds %s, not the first macro (5, 1, 0)' % (g1_entry,))
        if area[0:2] != b'\xaa\x55' or struct.unpack_from('<H', area, 4)[0] != 1:
            fail('the macro area does not hold one macro')
        offset = struct.unpack_from('<H', area, 16)[0]
        # An entry: action count (u16), cycles, name length, then 4 bytes per action: the control
        # word (bit 15 set for a press) and the key's [2, usage].
        count = struct.unpack_from('<H', area, offset)[0]
        actions = [area[offset + 4 + 4 * i:offset + 8 + 4 * i] for i in range(count)]
        keys = [(a[3], a[1] & 0x80 != 0) for a in actions]
        if keys != [(0x04, True), (0x04, False), (0x05, True), (0x05, False)]:
            fail('the macro holds %s, not a down, a up, b down, b up' % keys)
        name_length = area[offset + 3]
        name = area[offset + 4 + 4 * count:offset + 4 + 4 * count + 2 * name_length].decode(
            'utf-16-le')
        if name != 'Macro1':
            fail('the macro is named %r' % name)
        print('composite xvfb test: pass')
    finally:
        if program is not None:
            program.kill()
            program.wait()
        if os.environ.get('KEEP_WORK') is None:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
