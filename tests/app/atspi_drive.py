#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the running quillmar through AT-SPI: presses "Profile 2" and "500 Hz" once each is
enabled (the keyboard worker disables them while it runs a job), waits for each keyboard job in the
program's trace, and counts the visible controls without a name. With --check, reads the simulated
keyboard's state file instead.
  atspi_drive.py TRACE_FILE      (the program's standard error, QUILLMAR_UI_TRACE=1)
  atspi_drive.py --check STATE_FILE"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_common import expect_all_named, find_app, nodes, showing_enabled  # noqa: E402
from sim_state import state_or_fail  # noqa: E402
from ui_wait import UiTrace, fail, wait_until  # noqa: E402

BUTTON_ROLES = ('push button', 'toggle button', 'check box', 'radio button')


def check_state(path):
    state = state_or_fail(path)
    active, rate = state['device_info'][10], state['parameters'][32 * 1 + 15]
    print('state file: active profile %d, report rate of profile 1: %d' % (active, rate))
    if active != 1 or rate != 2:
        fail('expected active profile 1 and report rate 2')


def control(pyatspi, app, name, seconds=30):
    """The showing, enabled button with this name (a selection button is heard as a check box)."""
    def enabled_button():
        for node in nodes(app):
            try:
                if (node.name == name and node.getRoleName() in BUTTON_ROLES
                        and showing_enabled(pyatspi, node)):
                    return node
            except Exception:  # noqa: BLE001 - gone
                pass
        return None
    return wait_until(enabled_button, 'an enabled button "%s"' % name, seconds)


def drive(trace_file):
    import pyatspi
    trace = UiTrace(trace_file)
    app = find_app(pyatspi)
    # The window opens by itself when the keyboard is found, and reads it (a keyboard job).
    trace.wait_for('window shown')
    trace.wait_job_done(0, 'the connection')
    for name in ('Profile 2', '500 Hz'):
        mark = trace.mark()
        control(pyatspi, app, name).queryAction().doAction(0)
        # The press starts a keyboard job; the write is done when the worker is idle again.
        trace.wait_job_done(mark, '"%s"' % name)
    control(pyatspi, app, '500 Hz')  # and the window shows its controls enabled again
    expect_all_named(pyatspi, app)


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        check_state(sys.argv[2])
    else:
        drive(sys.argv[1])
