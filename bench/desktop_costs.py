#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up time, peak memory and idle cost of the desktop program, measured from outside.

The real program runs under its own Xvfb display with trayer as the notification area and the
simulated keyboard attached (with 1 ms per report, as a USB keyboard answers), in a private
temporary HOME and XDG folders. The program's trace lines (QUILLMAR_UI_TRACE=1, stamped with the
monotonic clock) tell when it reached each step.

  start   time from starting the process to "tray icon shown" (the icon exists) and to
          "tray icon 141" (the keyboard is connected: its configuration was read and the icon
          changed), and to "window shown" when the window opens by itself; the median and the
          spread of --repeat runs. With --start the program starts as the autostart entry
          starts it (/Start: the window stays hidden).
  memory  peak resident memory (VmHWM of /proc/PID/status) of a start with /Start whose window
          is never shown; of a start whose window opens by itself, once it has painted and once
          the pointer has hovered over a key and a window button; and resident memory now
          (VmRSS) after hovering and after Cancel has hidden the window again.
  idle    processor time (utime + stime of /proc/PID/stat, and the scheduler's run time of
          /proc/PID/schedstat in nanoseconds) and wake-ups (voluntary context switches of every
          thread) over --seconds of doing nothing, with the window hidden and with it shown.

Usage: desktop_costs.py [--app PATH] [--repeat N] [--seconds S] [--latency-us US]
                        [--start] [start|memory|idle ...]
Build the release program first: cmake --preset release && cmake --build --preset release
--target quillmar.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "app"))
from private_env import private_environment  # noqa: E402

DEFAULT_APP = os.path.join(HERE, "..", "build", "release", "app", "quillmar")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def wait_until(predicate, timeout, step=0.002):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return False


class Display:
    """An Xvfb display with trayer as its notification area."""

    def __init__(self):
        self.processes = []
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1600x1000x24", "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        env = dict(os.environ, DISPLAY=self.name)

        def tray_present():
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env,
                                  capture_output=True, text=True).stdout
            return '"panel"' in tree

        # trayer sometimes can't take a display that has just started: try again.
        for _ in range(3):
            trayer = subprocess.Popen(
                ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                 "--width", "120", "--heighttype", "pixel", "--height", "36", "--SetDockType",
                 "true", "--expand", "false", "--transparent", "false", "--tint", "0x202020"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(trayer)
            if wait_until(tray_present, 10, 0.05):
                return
            trayer.terminate()
            trayer.wait()
            self.processes.pop()
            time.sleep(1)
        self.close()
        raise RuntimeError("trayer did not start")

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Run:
    """One run of the program in fresh private folders."""

    def __init__(self, app, display, latency_us, start_hidden):
        self.work = tempfile.mkdtemp(prefix="quillmar-costs-")
        self.env = private_environment(self.work)
        self.env.update({
            "DISPLAY": display.name,
            "QUILLMAR_SIM_LATENCY_US": str(latency_us),
        })
        self.app = app
        self.trace_path = os.path.join(self.work, "trace")
        arguments = [app, "--simulate"] + (["/Start"] if start_hidden else [])
        with open(self.trace_path, "w") as trace:
            self.started_ms = time.monotonic() * 1000.0
            self.process = subprocess.Popen(arguments, env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=trace)

    def events(self):
        """(milliseconds after the start, event) of every trace line so far."""
        found = []
        with open(self.trace_path) as trace:
            for line in trace:
                parts = line.rstrip("\n").split(" ", 2)
                if len(parts) == 3 and parts[0] == "quillmar-ui":
                    found.append((int(parts[1]) - self.started_ms, parts[2]))
        return found

    def when(self, event, timeout=30):
        """Milliseconds after the start at which the event was traced (waits for it)."""
        result = []

        def seen():
            for at, name in self.events():
                if name == event:
                    result.append(at)
                    return True
            if self.process.poll() is not None:
                raise RuntimeError("the program ended; see " + self.trace_path)
            return False

        if not wait_until(seen, timeout):
            raise RuntimeError("no '%s' in %s" % (event, self.trace_path))
        return result[0]

    def status(self):
        fields = {}
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        return fields

    def cpu(self):
        """(utime + stime in seconds, {thread: scheduler run time in ns})."""
        with open("/proc/%d/stat" % self.process.pid) as stat:
            after_name = stat.read().rsplit(")", 1)[1].split()
        ticks = int(after_name[11]) + int(after_name[12])
        run_ns = {}
        for task in os.listdir("/proc/%d/task" % self.process.pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (self.process.pid, task)) as sched:
                    run_ns[task] = int(sched.read().split()[0])
            except FileNotFoundError:
                pass
        return ticks / CLOCK_TICKS, run_ns

    def wakeups(self):
        """Voluntary context switches by thread name (several threads may share a name)."""
        counts = {}
        for task in os.listdir("/proc/%d/task" % self.process.pid):
            try:
                with open("/proc/%d/task/%s/comm" % (self.process.pid, task)) as comm:
                    name = comm.read().strip()
                with open("/proc/%d/task/%s/status" % (self.process.pid, task)) as status:
                    for line in status:
                        if line.startswith("voluntary_ctxt_switches"):
                            key = "%s/%s" % (name, task)
                            counts[key] = int(line.split()[1])
            except FileNotFoundError:
                pass
        return counts

    def second_start(self, *arguments):
        subprocess.run([self.app] + list(arguments), env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    def end(self):
        if self.process.poll() is None:
            self.second_start("/Kill")
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def measure_start(args, display):
    rows = {"tray icon shown": [], "tray icon 141": [], "window shown": []}
    for _ in range(args.repeat):
        run = Run(args.app, display, args.latency_us, args.start)
        try:
            for event in rows:
                if event == "window shown" and args.start:
                    continue
                rows[event].append(run.when(event))
        finally:
            run.end()
    print("start-up, %d runs, simulated keyboard %d us per report%s"
          % (args.repeat, args.latency_us, ", /Start" if args.start else ""))
    print("%-34s %8s %8s %8s" % ("from the start of the process to", "min ms", "median",
                                 "max ms"))
    labels = {"tray icon shown": "tray icon shown",
              "tray icon 141": "keyboard connected (icon 141)",
              "window shown": "window shown"}
    for event, times in rows.items():
        if times:
            print("%-34s %8.0f %8.0f %8.0f" % (labels[event], min(times),
                                               statistics.median(times), max(times)))


def kib(text):
    return int(text.split()[0])


def skin_rect(app, key):
    """x, y, w, h of a control in the skin the program uses (the build tree's data folder)."""
    skin = os.path.join(os.path.dirname(os.path.dirname(app)), "data", "Skins", "Main.ini")
    with open(skin) as ini:
        for line in ini:
            name, _, value = line.partition("=")
            if name.strip() == key:
                return [int(v) for v in value.split(",")[:4]]
    raise RuntimeError("no %s in %s" % (key, skin))


def window_origin(run):
    info = subprocess.run(["xwininfo", "-name", "Quillmar - Tarnel TK7400QX"], env=run.env,
                          capture_output=True, text=True).stdout
    x = y = None
    for line in info.splitlines():
        if "Absolute upper-left X" in line:
            x = int(line.split()[-1])
        elif "Absolute upper-left Y" in line:
            y = int(line.split()[-1])
    if x is None or y is None:
        raise RuntimeError("the window is not on the screen")
    return x, y


def pointer_to(run, key, click=False):
    x, y = window_origin(run)
    rx, ry, rw, rh = skin_rect(run.app, key)
    command = ["xdotool", "mousemove", str(x + rx + rw // 2), str(y + ry + rh // 2)]
    if click:
        command += ["click", "1"]
    subprocess.run(command, env=run.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure_memory(args, display):
    shown, hovered, hovered_rss, hidden_rss, never_shown = [], [], [], [], []
    for _ in range(args.repeat):
        # Started as the autostart entry starts it: the window is never shown.
        run = Run(args.app, display, args.latency_us, start_hidden=True)
        try:
            run.when("tray icon 141")
            time.sleep(1.5)
            never_shown.append(kib(run.status()["VmHWM"]))
        finally:
            run.end()
        run = Run(args.app, display, args.latency_us, start_hidden=False)
        try:
            run.when("window shown")
            time.sleep(1.5)  # painted
            shown.append(kib(run.status()["VmHWM"]))
            # The pointer over a key and a window button: their hover looks are decoded.
            pointer_to(run, "KEY_029")
            time.sleep(0.5)
            pointer_to(run, "CONTROL_HELP")
            time.sleep(1.0)
            status = run.status()
            hovered.append(kib(status["VmHWM"]))
            hovered_rss.append(kib(status["VmRSS"]))
            # Cancel hides the window.
            pointer_to(run, "CONTROL_CANCEL", click=True)
            run.when("window hidden")
            time.sleep(1.0)
            hidden_rss.append(kib(run.status()["VmRSS"]))
        finally:
            run.end()
    print("memory, %d runs (KiB)" % args.repeat)
    print("%-42s %8s %8s %8s" % ("", "min", "median", "max"))
    for label, values in (("peak (VmHWM), /Start, never shown", never_shown),
                          ("peak (VmHWM), window shown", shown),
                          ("peak (VmHWM), after hovering", hovered),
                          ("resident (VmRSS), after hovering", hovered_rss),
                          ("resident (VmRSS), hidden again by Cancel", hidden_rss)):
        print("%-42s %8d %8d %8d" % (label, min(values), statistics.median(values), max(values)))


def idle_phase(run, seconds):
    time.sleep(2.0)  # let the start settle
    cpu0, ns0 = run.cpu()
    wake0 = run.wakeups()
    wall0 = time.monotonic()
    time.sleep(seconds)
    cpu1, ns1 = run.cpu()
    wake1 = run.wakeups()
    wall = time.monotonic() - wall0
    # Threads that ended meanwhile take their run time with them; new ones count whole.
    run_ns = sum(ns - ns0.get(task, 0) for task, ns in ns1.items())
    per_thread = {}
    for key, count in wake1.items():
        per_thread[key] = count - wake0.get(key, 0)
    return (cpu1 - cpu0) / wall * 100.0, run_ns / 1e9 / wall * 100.0, per_thread, wall

def report_idle(label, result):
    ticks_pct, sched_pct, per_thread, wall = result
    total = sum(per_thread.values())
    print("%s: %.4f %% of one core (schedstat), %.3f %% (utime+stime ticks); "
          "%d wake-ups in %.0f s" % (label, sched_pct, ticks_pct, total, wall))
    for key, count in sorted(per_thread.items(), key=lambda item: -item[1]):
        if count:
            print("    %-28s %6d" % (key, count))


def measure_idle(args, display):
    run = Run(args.app, display, args.latency_us, start_hidden=True)
    try:
        run.when("tray icon 141")
        report_idle("idle, window hidden, keyboard attached", idle_phase(run, args.seconds))
        run.second_start()  # a second start opens the window
        run.when("window shown")
        report_idle("idle, window shown, keyboard attached, lighting preview off",
                    idle_phase(run, args.seconds))
    finally:
        run.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", default=DEFAULT_APP)
    parser.add_argument("--repeat", type=int, default=15)
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--latency-us", type=int, default=1000)
    parser.add_argument("--start", action="store_true",
                        help="start as the autostart entry does (/Start, window hidden)")
    parser.add_argument("what", nargs="*", default=["start", "memory", "idle"])
    args = parser.parse_args()
    args.app = os.path.abspath(args.app)
    if not os.access(args.app, os.X_OK):
        sys.exit("no program at " + args.app + " (build the release 'quillmar' target, or give "
                 "--app)")
    for tool in ("Xvfb", "trayer", "xwininfo", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(tool + " is missing (scripts/setup.sh installs it)")
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    display = Display()
    try:
        for what in args.what:
            {"start": measure_start, "memory": measure_memory, "idle": measure_idle}[what](
                args, display)
    finally:
        display.close()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    main()
