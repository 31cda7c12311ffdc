#!/usr/bin/python3
"""Drives the running quillmar's profile manager and firmware update dialog through AT-SPI, as a
screen reader user would.

  atspi_dialogs_drive.py profiles     opens the profile manager with "Profile manager", expects
                                      three checkable rows named by the file with the first one
                                      checked, checks the third and presses OK
  atspi_dialogs_drive.py update       expects the firmware update dialog (opened by
                                      `quillmar /Update`) with its four buttons, presses
                                      "Cancel update"
  atspi_dialogs_drive.py --check F    the simulated keyboard's state file: active profile 2

Every visible control of each dialog must have a name. With SHOTS=folder set, a screenshot of
each dialog is written there."""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_wait import wait_until  # noqa: E402

CONTROL_ROLES = ('push button', 'toggle button', 'check box', 'radio button', 'combo box',
                 'slider', 'text', 'list', 'table', 'page tab')


def fail(message):
    print('atspi dialogs test: ' + message, file=sys.stderr)
    sys.exit(1)


def nodes(node, out):
    try:
        out.append(node)
        for i in range(node.childCount):
            nodes(node.getChildAtIndex(i), out)
    except Exception:
        pass
    return out


def find_app(pyatspi, seconds=30):
    def quillmar():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'quillmar':
                return app
        return None
    return wait_until(quillmar, 'the program on the accessibility bus', seconds, fail)


def showing(pyatspi, node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def wait_for(what, find, seconds=30):
    return wait_until(find, what, seconds, fail)


def dialog_named(pyatspi, app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name and showing(pyatspi, window):
            return window
    return None


def button(pyatspi, root, name):
    for node in nodes(root, []):
        try:
            if (node.name == name and node.getRoleName() == 'push button' and showing(pyatspi, node)
                    and node.getState().contains(pyatspi.STATE_ENABLED)):
                return node
        except Exception:
            pass
    return None


def press(node):
    node.queryAction().doAction(0)


def unnamed_controls(pyatspi, root):
    unnamed = []
    for node in nodes(root, []):
        try:
            if (node.getRoleName() in CONTROL_ROLES and showing(pyatspi, node)
                    and not (node.name or '').strip()):
                unnamed.append(node.getRoleName())
        except Exception:
            pass
    return unnamed


def screenshot(name, title):
    """With SHOTS set, a picture of the screen once the window with this title is mapped."""
    folder = os.environ.get('SHOTS')
    if folder:
        wait_until(lambda: 'Map State: IsViewable' in subprocess.run(
            ['xwininfo', '-name', title], capture_output=True, text=True).stdout,
            'the window "%s" on the screen' % title, 10, fail)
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
    press(wait_for('the "Profile manager" button',
                   lambda: button(pyatspi, app, 'Profile manager')))
    dialog = wait_for('the profile manager', lambda: dialog_named(pyatspi, app, 'Profile manager'))
    table = wait_for('its list', lambda: next(
        (n for n in nodes(dialog, []) if n.getRoleName() == 'table'), None))
    cells = check_cells(table)
    names = [c.name for c in cells]
    checked = [c.getState().contains(pyatspi.STATE_CHECKED) for c in cells]
    print('rows: %s, checked: %s' % (names, checked))
    if len(cells) != 3 or names != ['$Profile0'] * 3:
        fail('expected three rows named by the profile file')
    if checked != [True, False, False]:
        fail('expected the first row (the active profile) checked')
    unnamed = unnamed_controls(pyatspi, dialog)
    print('profile manager: visible controls without a name: %d' % len(unnamed))
    if unnamed:
        fail('controls without a name: %s' % unnamed)
    screenshot('profile-manager', 'Profile manager')
    # Check the third row as a screen reader user does: the list has the keyboard focus on the
    # active row's check box; two rows down, Space.
    table.queryComponent().grabFocus()
    wait_for('the list focused',
             lambda: True if table.getState().contains(pyatspi.STATE_FOCUSED) else None)
    # The X server hands the keys to the program in their order: no pause between them.
    subprocess.run(['xdotool', 'key', 'Down', 'Down', 'space'], check=True)
    wait_for('the third row checked', lambda: True if [
        c.getState().contains(pyatspi.STATE_CHECKED) for c in check_cells(table)
    ] == [False, False, True] else None)
    press(wait_for('Apply enabled', lambda: button(pyatspi, dialog, 'Apply')))
    press(wait_for('OK', lambda: button(pyatspi, dialog, 'OK')))
    wait_for('the profile manager closed',
             lambda: True if dialog_named(pyatspi, app, 'Profile manager') is None else None)
    # The main window's controls come back once the keyboard work is done.
    wait_for('the window idle again', lambda: button(pyatspi, app, 'Profile manager'))


def drive_update():
    import pyatspi
    app = find_app(pyatspi)
    dialog = wait_for('the firmware update dialog',
                      lambda: dialog_named(pyatspi, app, 'Firmware update'))
    for name in ('Open', 'Update', 'Cancel update', 'Backup'):
        wait_for('the "%s" button' % name, lambda: button(pyatspi, dialog, name))
    unnamed = unnamed_controls(pyatspi, dialog)
    print('firmware update: visible controls without a name: %d' % len(unnamed))
    if unnamed:
        fail('controls without a name: %s' % unnamed)
    screenshot('firmware-update', 'Firmware update')
    press(button(pyatspi, dialog, 'Cancel update'))
    wait_for('the dialog closed',
             lambda: True if dialog_named(pyatspi, app, 'Firmware update') is None else None)


def check_state(path):
    data = open(path, 'rb').read()
    magic = b'QUILLMAR-SIM\x01'
    if not data.startswith(magic):
        fail('the state file is not a simulator state file')
    pos = len(magic) + 4  # vendor and product
    (length,) = struct.unpack_from('<I', data, pos)
    device_info = data[pos + 4:pos + 4 + length]
    print('state file: active profile %d' % device_info[10])
    if device_info[10] != 2:
        fail('expected active profile 2')


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        check_state(sys.argv[2])
    elif sys.argv[1] == 'profiles':
        drive_profiles()
    else:
        drive_update()
