#!/usr/bin/python3
"""Drives the running quillmar through AT-SPI: presses "Profile 2" and "500 Hz" once each is
enabled (the keyboard worker disables them while it runs a job) and counts the visible controls
without a name. With --check, reads the simulated keyboard's state file instead."""
import struct
import sys
import time

BUTTON_ROLES = ('push button', 'toggle button', 'check box', 'radio button')
CONTROL_ROLES = ('push button', 'toggle button', 'check box', 'radio button', 'combo box',
                 'slider', 'text', 'list', 'table', 'page tab')


def fail(message):
    print('atspi test: ' + message, file=sys.stderr)
    sys.exit(1)


def check_state(path):
    data = open(path, 'rb').read()
    magic = b'QUILLMAR-SIM\x01'
    if not data.startswith(magic):
        fail('the state file is not a simulator state file')
    pos = len(magic) + 4  # vendor and product

    def block():
        nonlocal pos
        (length,) = struct.unpack_from('<I', data, pos)
        pos += 4
        out = data[pos:pos + length]
        pos += length
        return out

    device_info = block()
    parameters = block()
    active, rate = device_info[10], parameters[32 * 1 + 15]
    print('state file: active profile %d, report rate of profile 1: %d' % (active, rate))
    if active != 1 or rate != 2:
        fail('expected active profile 1 and report rate 2')


def nodes(node, out):
    try:
        out.append(node)
        for i in range(node.childCount):
            nodes(node.getChildAtIndex(i), out)
    except Exception:
        pass
    return out


def find_app(pyatspi, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'quillmar':
                return app
        time.sleep(0.2)
    fail('the program did not appear on the accessibility bus')


def control(pyatspi, app, name, seconds=30):
    """The showing, enabled button with this name (a selection button is heard as a check box)."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for node in nodes(app, []):
            try:
                states = node.getState()
                if (node.name == name and node.getRoleName() in BUTTON_ROLES
                        and states.contains(pyatspi.STATE_SHOWING)
                        and states.contains(pyatspi.STATE_ENABLED)):
                    return node
            except Exception:
                pass
        time.sleep(0.1)
    fail('no enabled button "%s"' % name)


def drive():
    import pyatspi
    app = find_app(pyatspi)
    # The window opens by itself when the keyboard is found.
    control(pyatspi, app, 'Profile 2').queryAction().doAction(0)
    time.sleep(0.3)
    control(pyatspi, app, '500 Hz').queryAction().doAction(0)
    time.sleep(0.3)
    control(pyatspi, app, '500 Hz')  # enabled again: the write is done
    unnamed = []
    for node in nodes(app, []):
        try:
            if (node.getRoleName() in CONTROL_ROLES
                    and node.getState().contains(pyatspi.STATE_SHOWING)
                    and not (node.name or '').strip()):
                unnamed.append(node.getRoleName())
        except Exception:
            pass
    print('visible controls without a name: %d' % len(unnamed))
    if unnamed:
        fail('controls without a name: %s' % unnamed)


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        check_state(sys.argv[2])
    else:
        drive()
