#!/usr/bin/python3
"""Drives the running quillmar's lighting panel through AT-SPI, as a screen reader user would:
toggles the "Lighting" switch, opens the effect list and types the name of an effect (the list's
type-ahead; Return takes it), sets the "Brightness" slider's value, and counts the visible controls
without a name. With --check, reads the simulated keyboard's state file: profile 0's lighting
record must hold the effect and the brightness.
  atspi_lighting.py EFFECT_NAME EFFECT_CODE BRIGHTNESS STATE_FILE TRACE_FILE
  atspi_lighting.py --check EFFECT_CODE BRIGHTNESS STATE_FILE"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_drive import CONTROL_ROLES, control, fail, find_app, nodes  # noqa: E402
from ui_wait import UiTrace, poll, wait_until  # noqa: E402


def state_blocks(path):
    import struct
    data = open(path, 'rb').read()
    magic = b'QUILLMAR-SIM\x01'
    if not data.startswith(magic):
        fail('the state file is not a simulator state file')
    pos = len(magic) + 4
    blocks = []
    for _ in range(2):
        (length,) = struct.unpack_from('<I', data, pos)
        pos += 4
        blocks.append(data[pos:pos + length])
        pos += length
    return blocks


def check(effect, brightness, path):
    device_info, parameters = state_blocks(path)
    print('state file: active profile %d, effect %d, brightness %d'
          % (device_info[10], parameters[0], parameters[1]))
    if parameters[0] != effect or parameters[1] != brightness:
        fail('expected effect %d and brightness %d in the record of profile 0'
             % (effect, brightness))


def wait_for(what, condition, seconds=30):
    return wait_until(condition, what, seconds, fail)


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


def showing(pyatspi, node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_ENABLED)


def find(pyatspi, app, role, name=None):
    for node in nodes(app, []):
        try:
            if (node.getRoleName() == role and (name is None or node.name == name)
                    and showing(pyatspi, node)):
                return node
        except Exception:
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
    switch = wait_for('the lighting switch',
                      lambda: find(pyatspi, app, 'check box', 'Lighting'))
    action(switch, 'Toggle')
    # The effect list appears once the lighting is on (Select profile ran on the worker).
    effects = wait_for('the effect list', lambda: find(pyatspi, app, 'combo box'))
    labels = [r.getTarget(0).name for r in effects.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    print('effect list labelled %s, showing %r' % (labels, effects.name))
    if labels != ['Effect']:
        fail('the effect list is not labelled "Effect"')
    # The open list takes the keyboard: its type-ahead finds the effect, Return chooses it. A
    # busy machine may be slow to open it, so the list is awaited, and the choice tried again.
    for _ in range(3):
        action(effects, 'Press')
        wait_for('the open effect list', lambda: effects.getChildAtIndex(0).getState().contains(
            pyatspi.STATE_SHOWING))
        wait_for('the effect list\'s pop-up on the screen', popup_mapped)
        subprocess.run(['xdotool', 'type', '--delay', '20', effect_name], check=True)
        subprocess.run(['xdotool', 'key', 'Return'], check=True)
        if poll(lambda: effects.name == effect_name, 10):
            break
    if effects.name != effect_name:
        fail('the effect list shows %r, not %s' % (effects.name, effect_name))
    slider = wait_for('the brightness slider', lambda: find(pyatspi, app, 'slider', 'Brightness'))
    mark = trace.mark()
    slider.queryValue().currentValue = brightness
    wait_for('the brightness %d' % brightness,
             lambda: int(slider.queryValue().currentValue) == brightness)
    # The writes are done when the keyboard worker is idle again, and the window's controls with
    # it.
    trace.wait_job_done(mark, 'the brightness', fail=fail)
    control(pyatspi, app, 'Profile 2')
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
        check(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        drive(sys.argv[1], int(sys.argv[3]), sys.argv[5])
