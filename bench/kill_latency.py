#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Time from `quillmar /Kill` to the exit of the running program, with a simulated keyboard that
never answers.

The running program is started with --simulate and a fault plan that drops every reply
(QUILLMAR_SIM_FAULTS=dropReplies=...), so its keyboard commands each wait out four reads of
300 ms. After a chosen delay a second start with /Kill asks it to end; the figure is the time
from starting that second process to the exit of the first. The delays put the request at the
different stages of a connect to a silent keyboard:

   0 .. 1.2 s   the presence watch's first device-info read
 1.2 .. 3.6 s   the connect notification: default key table, device information
 3.6 .. 4.8 s   the window's refresh of the configuration (its device-info read), which runs on
                the window's keyboard worker
       4.8 s -  connected; the device watch sleeps until a hotplug event

With --healthy the keyboard answers every report, taking --latency-us microseconds for each
(1000 by default, as in the other measurements): the figure then includes the rest of any
command group the program was sending when /Kill came, which it finishes with its EndConfig
before it exits (the lighting read of the connect's refresh is such a group). --faults PLAN
gives another fault plan instead (for example skipReports=40,dropReplies=2000000000: a keyboard
that falls silent after 40 reports).

Usage: kill_latency.py [--app PATH] [--repeat N] [--delays S,S,...]
                       [--healthy [--latency-us N] | --faults PLAN]
Runs headless (QT_QPA_PLATFORM=offscreen) in a private temporary HOME and XDG folders.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "app"))
from private_env import private_environment  # noqa: E402

DEFAULT_APP = os.path.join(HERE, "..", "build", "dev", "app", "quillmar")
SILENT_KEYBOARD = "dropReplies=2000000000"


def environment(work, faults, latency_us):
    env = private_environment(work)
    env["QT_QPA_PLATFORM"] = "offscreen"
    if faults:
        env["QUILLMAR_SIM_FAULTS"] = faults
    if latency_us:
        env["QUILLMAR_SIM_LATENCY_US"] = str(latency_us)
    return env


def wait_for_line(path, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(path) as trace:
            if text in trace.read():
                return True
        time.sleep(0.005)
    return False


def one_run(app, delay, faults, latency_us):
    """Milliseconds from the /Kill start to the running program's exit."""
    work = tempfile.mkdtemp(prefix="quillmar-kill-")
    try:
        env = environment(work, faults, latency_us)
        trace_path = os.path.join(work, "trace")
        with open(trace_path, "w") as trace:
            running = subprocess.Popen([app, "--simulate", "/Start"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=trace)
        try:
            if not wait_for_line(trace_path, " ready", 30):
                raise RuntimeError("the program did not start; see " + trace_path)
            time.sleep(delay)
            if running.poll() is not None:
                raise RuntimeError("the program ended by itself")
            start = time.monotonic()
            killer = subprocess.Popen([app, "/Kill"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
            running.wait(timeout=60)
            exited = time.monotonic()
            killer.wait(timeout=60)
            return (exited - start) * 1000.0
        finally:
            if running.poll() is None:
                running.kill()
                running.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", default=DEFAULT_APP)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--delays", default="0.3,0.9,1.5,2.4,3.3,4.2,6.0")
    parser.add_argument("--healthy", action="store_true",
                        help="a keyboard that answers every report")
    parser.add_argument("--latency-us", type=int, default=None,
                        help="with --healthy: microseconds per report (default 1000)")
    parser.add_argument("--faults", default=None, help="a fault plan instead of a silent keyboard")
    args = parser.parse_args()
    app = os.path.abspath(args.app)
    if not os.access(app, os.X_OK):
        sys.exit("no program at " + app + " (build the 'quillmar' target, or give --app)")
    if args.healthy and args.faults:
        sys.exit("--healthy and --faults exclude each other")
    if args.latency_us is not None and not args.healthy:
        sys.exit("--latency-us goes with --healthy")
    faults = None if args.healthy else (args.faults or SILENT_KEYBOARD)
    latency_us = (args.latency_us if args.latency_us is not None else 1000) if args.healthy \
        else None
    if args.healthy:
        what = "healthy simulated keyboard, %d us a report" % latency_us
    else:
        what = "simulated keyboard with faults %s" % faults
    print("quillmar /Kill to exit, %s, %d runs per delay" % (what, args.repeat))
    print("%-10s %8s %8s %8s" % ("delay (s)", "min ms", "median", "max ms"))
    everything = []
    for delay in (float(d) for d in args.delays.split(",")):
        times = [one_run(app, delay, faults, latency_us) for _ in range(args.repeat)]
        everything += times
        print("%-10.2f %8.0f %8.0f %8.0f" % (delay, min(times), statistics.median(times),
                                             max(times)))
    print("all: median %.0f ms, max %.0f ms" % (statistics.median(everything), max(everything)))


if __name__ == "__main__":
    main()
