#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The driver of user_action_traces.sh: does each action through AT-SPI, waits for the keyboard
jobs it starts, and writes the reports sent meanwhile to OUT/<action>.trace.
  user_action_traces.py PROGRAM_LOG REPORT_TRACE OUT"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'tests', 'app'))
from atspi_common import find_app, nodes, showing, showing_enabled  # noqa: E402
from ui_wait import UiTrace, fail, wait_until  # noqa: E402

MAIN_TITLE = 'Quillmar - Tarnel TK7400QX'


def sent_lines(path):
    try:
        with open(path, encoding='ascii') as trace:
            return [line for line in trace.read().split('\n')[:-1] if line.startswith('> ')]
    except FileNotFoundError:
        return []


def main(program_log, report_trace, out):
    import pyatspi
    trace = UiTrace(program_log)
    app = find_app(pyatspi)
    trace.wait_for('window shown')
    trace.wait_job_done(0, 'the connection')

    def window(title):
        def find():
            for i in range(app.childCount):
                node = app.getChildAtIndex(i)
                if node is not None and node.name == title and showing(pyatspi, node):
                    return node
            return None
        return wait_until(find, 'the window "%s"' % title)

    def control(root, role, name):
        def find():
            for node in nodes(root):
                try:
                    if (node.getRoleName() == role and node.name == name
                            and showing_enabled(pyatspi, node)):
                        return node
                except Exception:  # noqa: BLE001 - gone
                    pass
            return None
        return wait_until(find, 'an enabled %s "%s"' % (role, name))

    def act(node, action):
        actions = node.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == action:
                actions.doAction(i)
                return
        fail('no action %s on %s' % (action, node.name))

    def record(name, action, waits_for_job=True):
        before = len(sent_lines(report_trace))
        mark = trace.mark()
        action()
        if waits_for_job:
            trace.wait_job_done(mark, name)
        reports = sent_lines(report_trace)[before:]
        with open(os.path.join(out, name + '.trace'), 'w', encoding='ascii') as file:
            file.write(''.join(line + '\n' for line in reports))
        print('%s: %d reports' % (name, len(reports)))

    main_window = window(MAIN_TITLE)
    act(control(main_window, 'push button', 'Q'), 'Press')
    dialog = window('Key settings \u2014 Q')
    act(control(dialog, 'check box', 'Media'), 'Toggle')
    # Mute picked as a keyboard user does: Alt+Down opens the list, Mute highlighted, Enter.
    control(dialog, 'combo box', 'Media').queryComponent().grabFocus()
    subprocess.run(['xdotool', 'key', 'alt+Down'], check=True)
    act(control(dialog, 'list item', 'Mute'), 'Toggle')
    subprocess.run(['xdotool', 'key', 'Return'], check=True)

    def ok():
        act(control(dialog, 'push button', 'OK'), 'Press')
        wait_until(lambda: not showing(pyatspi, dialog), 'the key settings to close')
    record('key-dialog-ok', ok, waits_for_job=False)
    record('apply', lambda: act(control(main_window, 'push button', 'Apply'), 'Press'))

    mark = trace.mark()
    act(control(main_window, 'check box', 'Edit lighting'), 'Toggle')
    trace.wait_job_done(mark, 'the lighting switch')
    slider = control(main_window, 'slider', 'Brightness')

    def slide():
        slider.queryValue().currentValue = 10
        wait_until(lambda: int(slider.queryValue().currentValue) == 10, 'the brightness 10')
    record('slider', slide)


if __name__ == '__main__':
    main(*sys.argv[1:4])
