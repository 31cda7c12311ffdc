# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Waiting for the program under test. A test never sleeps and hopes: it polls for the condition
the next step needs and gives up after a hard deadline with a message that says what did not
happen.

    fail(message)                         the test fails: the message (with the script's name) on
                                          standard error, exit status 1
    wait_until(condition, what, timeout)  the condition's first value other than None or False,
                                          or the test fails
    poll(condition, timeout)              the same, None when the deadline passes (to try again)
    UiTrace(path)                         the program's trace lines (QUILLMAR_UI_TRACE=1): the
                                          file its standard error goes to
"""
import os
import sys
import time

INTERVAL = 0.05


def fail(message):
    """Ends the test as failed, saying why."""
    print('%s: %s' % (os.path.basename(sys.argv[0]), message), file=sys.stderr)
    sys.exit(1)


def _poll(condition, timeout):
    """(value, last error): the condition's first value other than None or False before the
    deadline (an accessible object with no children counts as false in Python, but it is found),
    or (None, the exception of its last try, if that raised). A condition may raise while the
    program changes its windows under it: that counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
            if value is not None and value is not False:
                return value, None
            error = None
        except Exception as raised:  # noqa: BLE001 - reported when the wait gives up
            error = raised
        if time.monotonic() >= deadline:
            return None, error
        time.sleep(INTERVAL)


def poll(condition, timeout):
    """The condition's first value other than None or False within `timeout` seconds, None
    after it."""
    return _poll(condition, timeout)[0]


def wait_until(condition, what, timeout=30, fail=fail):
    """The condition's first value other than None or False within `timeout` seconds; after that
    `fail` is called with "gave up after N s waiting for WHAT" (by default: the message on
    standard error, exit 1)."""
    value, error = _poll(condition, timeout)
    if value is not None:
        return value
    message = 'gave up after %g s waiting for %s' % (timeout, what)
    if error is not None:
        message += ' (last try: %s: %s)' % (type(error).__name__, error)
    fail(message)
    return None


class UiTrace:
    """The trace lines of the program ("quillmar-ui MS EVENT") in the file its standard error
    is written to. A mark taken before an action and wait_for(event, since=mark) wait for the
    event that action causes, not an earlier one."""

    PREFIX = 'quillmar-ui '

    def __init__(self, path):
        self.path = path

    def events(self):
        try:
            with open(self.path, encoding='utf-8', errors='replace') as log:
                text = log.read()
        except FileNotFoundError:
            return []
        events = []
        for line in text.split('\n')[:-1]:  # a line still being written is not an event yet
            if line.startswith(self.PREFIX):
                parts = line.split(' ', 2)
                if len(parts) == 3:
                    events.append(parts[2])
        return events

    def mark(self):
        return len(self.events())

    def wait_for(self, event, since=0, timeout=30, fail=fail):
        """Waits for the trace line `event` after the first `since` lines."""
        return wait_until(lambda: event in self.events()[since:],
                          'the program to trace "%s"' % event, timeout, fail)

    def wait_job_done(self, since, what, timeout=30, fail=fail):
        """Waits until the keyboard worker has run the jobs started after the mark: it went
        idle after it, and is idle still."""
        def done():
            events = [e for e in self.events()[since:]
                      if e in ('keyboard busy', 'keyboard idle')]
            return bool(events) and events[-1] == 'keyboard idle'
        return wait_until(done, 'the keyboard job of %s to finish' % what, timeout, fail)
