# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the AT-SPI drivers of the running program share. `pyatspi` is passed in: it is imported by
the driver once the session's accessibility bus is up.

    nodes(node, out, max_depth)       the node and everything below it, in tree order
    find_app(pyatspi, seconds)        the program on the accessibility bus (waits for it)
    showing(pyatspi, node)            on the screen (False for a node that went away)
    showing_enabled(pyatspi, node)    on the screen and enabled
    unnamed_controls(pyatspi, root)   the roles of the visible controls without a name
    expect_all_named(pyatspi, root, where)  prints their count; the test fails if there are any
"""
from ui_wait import fail, wait_until

# The roles a screen reader user acts on: each must have a name when it is showing.
CONTROL_ROLES = ('push button', 'toggle button', 'check box', 'radio button', 'combo box',
                 'slider', 'text', 'list', 'table', 'page tab')


def nodes(node, out=None, max_depth=None):
    """Appends the node and its descendants to `out` (a new list when None) and returns it. A part
    of the tree that goes away while it is read is left out."""
    if out is None:
        out = []
    try:
        out.append(node)
        if max_depth is None or max_depth > 0:
            below = None if max_depth is None else max_depth - 1
            for i in range(node.childCount):
                nodes(node.getChildAtIndex(i), out, below)
    except Exception:  # noqa: BLE001 - the program changes its windows under the reader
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
    return wait_until(quillmar, 'the program on the accessibility bus', seconds)


def showing(pyatspi, node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # noqa: BLE001 - gone
        return False


def showing_enabled(pyatspi, node):
    try:
        states = node.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_ENABLED)
    except Exception:  # noqa: BLE001 - gone
        return False


def unnamed_controls(pyatspi, root):
    unnamed = []
    for node in nodes(root):
        try:
            if (node.getRoleName() in CONTROL_ROLES and showing(pyatspi, node)
                    and not (node.name or '').strip()):
                unnamed.append(node.getRoleName())
        except Exception:  # noqa: BLE001 - gone
            pass
    return unnamed


def expect_all_named(pyatspi, root, where=None):
    """Every visible control below root has a name, or the test fails listing their roles."""
    unnamed = unnamed_controls(pyatspi, root)
    print('%svisible controls without a name: %d' % (where + ': ' if where else '', len(unnamed)))
    if unnamed:
        fail('%scontrols without a name: %s' % (where + ': ' if where else '', unnamed))
