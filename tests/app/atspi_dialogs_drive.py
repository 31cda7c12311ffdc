#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the running quillmar's profile manager and firmware update dialog through AT-SPI, as a
screen reader user would.

  atspi_dialogs_drive.py profiles     opens the profile manager with "Profile manager", expects
                                      three checkable rows named by the file with the first one
                                      checked, checks the third and presses OK
  atspi_dialogs_drive.py update       expects the firmware update dialog (opened by
                                      `quillmar /Update`) with its four buttons, presses
                                      "Cancel update"
  atspi_dialogs_drive.py keys         the key dialog with the keyboard alone: Space on the focused
                                      key Q opens it, Tab walks to Cancel, Space closes it; opened
                                      again, Enter on the key box asks for a key, Tab is taken as
                                      Q's key, Esc cancels it
  atspi_dialogs_drive.py --check F    the simulated keyboard's state file: active profile 2

Every visible control of each dialog must have a name. With SHOTS=folder set, a screenshot of
each dialog is written there."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_common import (expect_all_named, find_app, nodes, showing,  # noqa: E402
                          showing_enabled)
from sim_state import state_or_fail  # noqa: E402
from ui_wait import fail, wait_until  # noqa: E402

MAIN_TITLE = 'Quillmar - Tarnel TK7400QX'


def dialog_named(pyatspi, app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name and showing(pyatspi, window):
            return window
    return None


def button(pyatspi, root, name):
    for node in nodes(root):
        try:
            if (node.name == name and node.getRoleName() == 'push button'
                    and showing_enabled(pyatspi, node)):
                return node
        except Exception:  # noqa: BLE001 - gone
            pass
    return None


def press(node):
    node.queryAction().doAction(0)


def screenshot(name, title):
    """With SHOTS set, a picture of the screen once the window with this title is mapped."""
    folder = os.environ.get('SHOTS')
    if folder:
        wait_until(lambda: 'Map State: IsViewable' in subprocess.run(
            ['xwininfo', '-name', title], capture_output=True, text=True).stdout,
            'the window "%s" on the screen' % title, 10)
        subprocess.run(['import', '-window', 'root', os.path.join(folder, name + '.png')],
                       check=False)


def check_cells(table):
    """The check box cell (column 0) of every row."""
    grid = table.queryTable()
    return [grid.getAccessibleAt(row, 0) for row in range(grid.nRows)]


def drive_profiles():
    import pyatspi
    app = find_app(pyatspi)
    # The window opens by itself when the keyboard is found.
    press(wait_until(lambda: button(pyatspi, app, 'Profile manager'),
                     'the "Profile manager" button'))
    dialog = wait_until(lambda: dialog_named(pyatspi, app, 'Profile manager'),
                        'the profile manager')
    table = wait_until(lambda: next((n for n in nodes(dialog) if n.getRoleName() == 'table'),
                                    None), 'its list')
    cells = check_cells(table)
    names = [c.name for c in cells]
    checked = [c.getState().contains(pyatspi.STATE_CHECKED) for c in cells]
    print('rows: %s, checked: %s' % (names, checked))
    if names != ['Keyboard profile 1', 'Keyboard profile 2', 'Keyboard profile 3']:
        fail('expected three rows named by the keyboard profile they stand for')
    if checked != [True, False, False]:
        fail('expected the first row (the active profile) checked')
    expect_all_named(pyatspi, dialog, 'profile manager')
    screenshot('profile-manager', 'Profile manager')
    # Check the third row as a screen reader user does: the list has the keyboard focus on the
    # active row's check box; two rows down, Space.
    table.queryComponent().grabFocus()
    wait_until(lambda: table.getState().contains(pyatspi.STATE_FOCUSED), 'the list focused')
    # The X server hands the keys to the program in their order: no pause between them.
    subprocess.run(['xdotool', 'key', 'Down', 'Down', 'space'], check=True)
    wait_until(lambda: [c.getState().contains(pyatspi.STATE_CHECKED)
                        for c in check_cells(table)] == [False, False, True],
               'the third row checked')
    press(wait_until(lambda: button(pyatspi, dialog, 'Apply'), 'Apply enabled'))
    press(wait_until(lambda: button(pyatspi, dialog, 'OK'), 'OK'))
    wait_until(lambda: dialog_named(pyatspi, app, 'Profile manager') is None,
               'the profile manager closed')
    # The main window's controls come back once the keyboard work is done.
    wait_until(lambda: button(pyatspi, app, 'Profile manager'), 'the window idle again')


def drive_update():
    import pyatspi
    app = find_app(pyatspi)
    dialog = wait_until(lambda: dialog_named(pyatspi, app, 'Firmware update'),
                        'the firmware update dialog')
    for name in ('Open', 'Update', 'Cancel update', 'Backup'):
        wait_until(lambda: button(pyatspi, dialog, name), 'the "%s" button' % name)
    expect_all_named(pyatspi, dialog, 'firmware update')
    screenshot('firmware-update', 'Firmware update')
    press(button(pyatspi, dialog, 'Cancel update'))
    wait_until(lambda: dialog_named(pyatspi, app, 'Firmware update') is None,
               'the dialog closed')


def focused(pyatspi, root):
    for node in nodes(root):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        except Exception:  # noqa: BLE001 - gone
            pass
    return None


def key_button(pyatspi, root, name):
    for node in nodes(root):
        try:
            if node.name == name and showing_enabled(pyatspi, node) and node.getRoleName() in (
                    'push button', 'toggle button', 'check box'):
                return node
        except Exception:  # noqa: BLE001 - gone
            pass
    return None


def drive_keys():
    import pyatspi
    app = find_app(pyatspi)
    main = wait_until(lambda: dialog_named(pyatspi, app, MAIN_TITLE), 'the main window')
    title = 'Key settings \u2014 Q'
    for attempt in ('walk to Cancel', 'assign Tab, then Esc'):
        key = wait_until(lambda: key_button(pyatspi, main, 'Q'), 'the key Q')
        # No window manager gives the main window the keyboard back when a dialog closes.
        subprocess.run(['xdotool', 'search', '--name', '^%s$' % MAIN_TITLE, 'windowfocus'],
                       check=False)
        key.queryComponent().grabFocus()
        wait_until(lambda: key.getState().contains(pyatspi.STATE_FOCUSED), 'Q focused')
        subprocess.run(['xdotool', 'key', 'space'], check=True)
        dialog = wait_until(lambda: dialog_named(pyatspi, app, title), 'the dialog for Q')
        box = wait_until(lambda: focused(pyatspi, dialog), 'a focused control')
        print('%s: the dialog opens with the focus on "%s" (%s)'
              % (attempt, box.name, box.getRoleName()))
        if box.getRoleName() != 'text':
            fail('expected the key box focused')
        if attempt == 'walk to Cancel':
            walked = []
            for _ in range(40):
                subprocess.run(['xdotool', 'key', 'Tab'], check=True)
                node = wait_until(lambda: focused(pyatspi, dialog), 'a focused control')
                walked.append(node.name)
                if node.name == 'Cancel':
                    break
            print('Tab walks: %s' % ' > '.join(walked))
            if walked[-1] != 'Cancel':
                fail('Tab never reached Cancel: the dialog holds the keyboard')
            subprocess.run(['xdotool', 'key', 'space'], check=True)
        else:
            subprocess.run(['xdotool', 'key', 'Return'], check=True)
            wait_until(lambda: box.queryText().getText(0, -1) == '', 'the box asks for a key')
            subprocess.run(['xdotool', 'key', 'Tab'], check=True)
            wait_until(lambda: box.queryText().getText(0, -1) == 'Tab', 'Tab taken as the key')
            if focused(pyatspi, dialog) is None or focused(pyatspi, dialog).name != box.name:
                fail('the Tab taken as the key moved the focus')
            print('Enter on the key box, then Tab: the box shows "Tab"')
            subprocess.run(['xdotool', 'key', 'Escape'], check=True)
        wait_until(lambda: dialog_named(pyatspi, app, title) is None, 'the dialog closed', 10)
        print('%s: the dialog is closed' % attempt)


def check_state(path):
    device_info = state_or_fail(path)['device_info']
    print('state file: active profile %d' % device_info[10])
    if device_info[10] != 2:
        fail('expected active profile 2')


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        check_state(sys.argv[2])
    elif sys.argv[1] == 'profiles':
        drive_profiles()
    elif sys.argv[1] == 'keys':
        drive_keys()
    else:
        drive_update()
