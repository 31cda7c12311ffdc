#!/usr/bin/python3
"""Drives the running quillmar through AT-SPI: presses "Profile 2" and "500 Hz" once each is
enabled (the keyboard worker disables them while it runs a job), waits for each keyboard job in the
program's trace, and counts the visible controls without a name. With --check, reads the simulated
keyboard's state file instead.
  atspi_drive.py TRACE_FILE      (the program's standard error, QUILLMAR_UI_TRACE=1)
  atspi_drive.py --check STATE_FILE"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_wait import UiTrace, wait_until  # noqa: E402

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
    def quillmar():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'quillmar':
                return app
        return None
    return wait_until(quillmar, 'the program on the accessibility bus', seconds, fail)


def control(pyatspi, app, name, seconds=30):
    """The showing, enabled button with this name (a selection button is heard as a check box)."""
    def enabled_button():
        for node in nodes(app, []):
            try:
                states = node.getState()
                if (node.name == name and node.getRoleName() in BUTTON_ROLES
                        and states.contains(pyatspi.STATE_SHOWING)
                        and states.contains(pyatspi.STATE_ENABLED)):
                    return node
            except Exception:
                pass
        return None
    return wait_until(enabled_button, 'an enabled button "%s"' % name, seconds, fail)


def drive(trace_file):
    import pyatspi
    trace = UiTrace(trace_file)
    app = find_app(pyatspi)
    # The window opens by itself when the keyboard is found, and reads it (a keyboard job).
    trace.wait_for('window shown', fail=fail)
    trace.wait_job_done(0, 'the connection', fail=fail)
    for name in ('Profile 2', '500 Hz'):
        mark = trace.mark()
        control(pyatspi, app, name).queryAction().doAction(0)
        # The press starts a keyboard job; the write is done when the worker is idle again.
        trace.wait_job_done(mark, '"%s"' % name, fail=fail)
    control(pyatspi, app, '500 Hz')  # and the window shows its controls enabled again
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
        drive(sys.argv[1])
