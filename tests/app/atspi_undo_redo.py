#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The driver of atspi_undo_redo_test.sh: Undo and Redo in the real program, as a user does them.

  atspi_undo_redo.py TRACE_FILE STATE_FILE [SCREENSHOT_FOLDER]

C gets D in its key settings (the key box armed with Space, D pressed); the menu offers "Undo
assignment of C". Ctrl+Z: C shows no change and Apply is disabled; the menu offers "Redo
assignment of C". Ctrl+Shift+Z: C sends D again and Apply is enabled; Apply puts D at C's
position on the simulated keyboard. Then Ctrl+Z past that Apply leaves an edit to apply again,
and Ctrl+Y brings back exactly what was applied: Apply disabled.
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from atspi_common import expect_all_named, nodes, showing, showing_enabled  # noqa: E402
from atspi_nothing_lost import MAIN_TITLE, Program  # noqa: E402
from sim_state import read_state  # noqa: E402
from ui_wait import fail, wait_until  # noqa: E402

USAGE_C, USAGE_D = 0x06, 0x07
TABLE_SIZE = 512  # the simulated keyboard's default controller, 320f:505b


def key(*keys):
    subprocess.run(['xdotool', 'key', '--clearmodifiers'] + list(keys), check=True)


def focus_window(title):
    """Gives the X input focus to the window of this title, as a click on it would."""
    found = subprocess.run(['xdotool', 'search', '--name', '^%s$' % title],
                           capture_output=True, text=True).stdout.split()
    if not found:
        fail('no X window "%s"' % title)
    subprocess.run(['xdotool', 'windowfocus', '--sync', found[0]], check=True)


def entry_at_c(path):
    """What profile 0's key table holds at C's position (None while the state can't be read)."""
    blocks = read_state(path)
    if blocks is None:
        return None
    defaults, tables = blocks['default_key_table'], blocks['key_tables']
    for position in range(128):
        if tuple(defaults[3 * position:3 * position + 3]) == (2, 2, USAGE_C):
            return tuple(tables[3 * position:3 * position + 3])
    return None


def window_ids(*how):
    return subprocess.run(['xdotool', 'search', '--onlyvisible'] + list(how),
                          capture_output=True, text=True).stdout.split()


def shot(folder, name, menu=False):
    """The main window, or the open menu (a window of its own), as FOLDER/NAME.xwd."""
    if not folder:
        return
    main_ids = window_ids('--name', '^%s$' % MAIN_TITLE)
    ids = [i for i in window_ids('--class', 'quillmar') if i not in main_ids] if menu else main_ids
    if ids:
        with open(os.path.join(folder, name + '.xwd'), 'wb') as out:
            subprocess.run(['xwd', '-id', ids[0], '-silent'], stdout=out, check=False)


def main():
    import pyatspi
    from gi.repository import GLib
    trace_file, state = sys.argv[1:3]
    shots = sys.argv[3] if len(sys.argv) > 3 else ''
    program = Program(pyatspi, trace_file)
    trace = program.trace
    trace.wait_for('window shown')
    trace.wait_job_done(0, 'the connection')
    main_window = program.window(MAIN_TITLE)
    key_c = program.control(main_window, 'C')
    unchanged = key_c.description
    print('C before: %r' % unchanged)

    def apply_enabled():
        for node in nodes(main_window):
            if node.name == 'Apply' and node.getRoleName() == 'push button':
                return showing_enabled(pyatspi, node)
        fail('no Apply button')
        return False

    def menu_items(shot_name=None):
        """Opens the window's menu and reads its Undo and Redo items as a screen reader hears
        them: the popup announces itself with an event (popups are no children of the program
        in the tree). {name: enabled}."""
        popups = []
        def heard(event):
            try:
                if event.source.getRoleName() in ('menu', 'popup menu'):
                    popups.append(event.source)
            except Exception:  # noqa: BLE001 - gone
                pass
        pyatspi.Registry.registerEventListener(heard, 'object:state-changed:showing',
                                               'object:state-changed:focused')
        try:
            program.press(main_window, 'Back up or restore the keyboard settings')
            context = GLib.MainContext.default()
            def items():
                while context.iteration(False):
                    pass
                for popup in popups:
                    found = {}
                    for i in range(popup.childCount):
                        item = popup.getChildAtIndex(i)
                        if item.getRoleName() == 'menu item' and item.name.startswith(('Undo',
                                                                                      'Redo')):
                            found[item.name] = item.getState().contains(pyatspi.STATE_ENABLED)
                    if len(found) == 2:
                        return found
                return None
            found = wait_until(items, 'the menu with Undo and Redo')
            if shot_name:
                shot(shots, shot_name, menu=True)
        finally:
            pyatspi.Registry.deregisterEventListener(heard, 'object:state-changed:showing',
                                                     'object:state-changed:focused')
        key('Escape')
        return found

    if menu_items() != {'Undo': False, 'Redo': False}:
        fail('before any edit the menu should offer a disabled Undo and Redo')

    # 1. C's key settings: the key box armed with Space, D pressed, OK.
    program.press(main_window, 'C')
    title = 'Key settings \u2014 C'
    dialog = program.window(title)
    focus_window(title)
    program.control(dialog, 'Key', ('text',)).queryComponent().grabFocus()
    key('space')
    trace_mark = trace.mark()
    key('d')
    program.press(dialog, 'OK')
    wait_until(lambda: not showing(pyatspi, dialog), 'the key settings to close', 10)
    trace.wait_for('undo: Undo assignment of C; redo: none', since=trace_mark)
    changed = key_c.description
    print('C after the dialog: %r' % changed)
    if changed == unchanged:
        fail('C shows no change after the dialog')
    if not apply_enabled():
        fail('Apply is not enabled after the edit')
    items = menu_items('undo-1-menu')
    print('menu: %s' % items)
    if items != {'Undo assignment of C': True, 'Redo': False}:
        fail('the menu does not offer "Undo assignment of C"')
    shot(shots, 'undo-1-edited')

    # 2. Ctrl+Z: C as it was, Apply disabled, Redo offered.
    focus_window(MAIN_TITLE)
    mark = trace.mark()
    key('ctrl+z')
    trace.wait_for('undo: none; redo: Redo assignment of C', since=mark)
    wait_until(lambda: key_c.description == unchanged, 'C to show no change')
    if apply_enabled():
        fail('Apply is enabled after undoing the only edit')
    items = menu_items('undo-2-menu')
    print('after Ctrl+Z: C %r, Apply disabled, menu %s' % (key_c.description, items))
    if items != {'Undo': False, 'Redo assignment of C': True}:
        fail('the menu does not offer "Redo assignment of C"')
    shot(shots, 'undo-2-undone')

    # 3. Ctrl+Shift+Z: changed again.
    focus_window(MAIN_TITLE)
    mark = trace.mark()
    key('ctrl+shift+z')
    trace.wait_for('undo: Undo assignment of C; redo: none', since=mark)
    wait_until(lambda: key_c.description == changed, 'C to show D again')
    if not apply_enabled():
        fail('Apply is not enabled after the redo')
    print('after Ctrl+Shift+Z: C %r, Apply enabled' % key_c.description)

    # 4. Apply: the keyboard holds D at C.
    mark = trace.mark()
    program.press(main_window, 'Apply')
    trace.wait_job_done(mark, 'Apply')
    wait_until(lambda: entry_at_c(state) == (2, 2, USAGE_D), 'D at C on the keyboard')
    print('after Apply: the simulated keyboard holds %s at C' % (entry_at_c(state),))
    shot(shots, 'undo-3-applied')

    # 5. Past the Apply and back with Ctrl+Y.
    focus_window(MAIN_TITLE)
    mark = trace.mark()
    key('ctrl+z')
    trace.wait_for('undo: none; redo: Redo assignment of C', since=mark)
    wait_until(apply_enabled, 'Apply enabled: C as it was is not on the keyboard')
    mark = trace.mark()
    key('ctrl+y')
    trace.wait_for('undo: Undo assignment of C; redo: none', since=mark)
    wait_until(lambda: not apply_enabled(), 'Apply disabled: back to what was applied')
    print('Ctrl+Z after Apply: Apply enabled; Ctrl+Y: Apply disabled')
    expect_all_named(pyatspi, main_window)


if __name__ == '__main__':
    main()
