#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the running quillmar's lighting panel through AT-SPI, as a screen reader user would:
toggles the "Edit lighting" switch, opens the effect list and types the name of an effect (the list's
type-ahead; Return takes it), sets the "Brightness" slider's value, and counts the visible controls
without a name. With --check, reads the simulated keyboard's state file: profile 0's lighting
record must hold the effect and the brightness.
  atspi_lighting.py EFFECT_NAME EFFECT_CODE BRIGHTNESS STATE_FILE TRACE_FILE
  atspi_lighting.py --check EFFECT_CODE BRIGHTNESS STATE_FILE"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_common import (expect_all_named, find_app, nodes, showing,  # noqa: E402
                          showing_enabled)
from atspi_drive import control  # noqa: E402
from sim_state import state_or_fail  # noqa: E402
from ui_wait import UiTrace, fail, poll, wait_until  # noqa: E402


def check(effect, brightness, path):
    state = state_or_fail(path)
    device_info, parameters = state['device_info'], state['parameters']
    print('state file: active profile %d, effect %d, brightness %d'
          % (device_info[10], parameters[0], parameters[1]))
    if parameters[0] != effect or parameters[1] != brightness:
        fail('expected effect %d and brightness %d in the record of profile 0'
             % (effect, brightness))


def popup_mapped():
    """True when a pop-up of the program (an override-redirect window, as the open list is) is
    mapped on the X server: from then on the typed keys reach the list."""
    tree = subprocess.run(['xwininfo', '-root', '-children'], capture_output=True, text=True,
                          check=True).stdout
    for line in tree.splitlines():
        words = line.split()
        if not words or not words[0].startswith('0x') or '"quillmar"' not in line:
            continue
        info = subprocess.run(['xwininfo', '-id', words[0]], capture_output=True,
                              text=True).stdout
        if 'Map State: IsViewable' in info and 'Override Redirect State: yes' in info:
            return True
    return False


def find(pyatspi, app, role, name=None):
    for node in nodes(app):
        try:
            if (node.getRoleName() == role and (name is None or node.name == name)
                    and showing_enabled(pyatspi, node)):
                return node
        except Exception:  # noqa: BLE001 - gone
            pass
    return None


def action(node, name):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            actions.doAction(i)
            return
    fail('no action %s on %s' % (name, node.name))


def drive(effect_name, brightness, trace_file):
    import pyatspi
    trace = UiTrace(trace_file)
    app = find_app(pyatspi)
    switch = wait_until(lambda: find(pyatspi, app, 'check box', 'Edit lighting'),
                        'the lighting switch')
    action(switch, 'Toggle')
    # The effect list appears once the lighting is on (Select profile ran on the worker).
    effects = wait_until(lambda: find(pyatspi, app, 'combo box'), 'the effect list')
    labels = [r.getTarget(0).name for r in effects.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    print('effect list labelled %s, named %r, showing %r'
          % (labels, effects.name, effects.description))
    if labels != ['Effect'] or effects.name != 'Effect':
        fail('the effect list is not named and labelled "Effect"')
    # The open list takes the keyboard: its type-ahead finds the effect, Return chooses it. A
    # busy machine may be slow to open it, so the list is awaited, and the choice tried again.
    for _ in range(3):
        action(effects, 'Press')
        wait_until(lambda: showing(pyatspi, effects.getChildAtIndex(0)), 'the open effect list')
        wait_until(popup_mapped, 'the effect list\'s pop-up on the screen')
        subprocess.run(['xdotool', 'type', '--delay', '20', effect_name], check=True)
        subprocess.run(['xdotool', 'key', 'Return'], check=True)
        if poll(lambda: effects.description == effect_name, 10):
            break
    if effects.description != effect_name:
        fail('the effect list shows %r, not %s' % (effects.description, effect_name))
    slider = wait_until(lambda: find(pyatspi, app, 'slider', 'Brightness'),
                        'the brightness slider')
    mark = trace.mark()
    slider.queryValue().currentValue = brightness
    wait_until(lambda: int(slider.queryValue().currentValue) == brightness,
               'the brightness %d' % brightness)
    # The writes are done when the keyboard worker is idle again, and the window's controls with
    # it.
    trace.wait_job_done(mark, 'the brightness')
    control(pyatspi, app, 'Profile 2')
    expect_all_named(pyatspi, app)


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        check(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        drive(sys.argv[1], int(sys.argv[3]), sys.argv[5])
