#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Soak of the desktop program against its simulated keyboard, driven from outside.

The real program (a release build) runs under a virtual X server with its own D-Bus session and
AT-SPI bus, started with --simulate=STATE. The soak talks to the simulated keyboard through the
control channel that `quillmar-cli sim` uses (the same one-line requests, on the same socket) and
to the window through AT-SPI, the way a screen reader would:

  * CYCLES unplug/re-plug cycles at random moments: some right after a keyboard event or a window
    button started a refresh or a write (the program is in the middle of it), some after a pause;
    plug, replug at a new path and replug at the same path are mixed;
  * EVENTS keyboard events in all: the profile switch (press profile 0|1|2), brightness keys
    (press lighting up|down) and press no-profile;
  * the window's Profile and report-rate buttons pressed now and then (keyboard writes);
  * faults sprinkled in: replies dropped, late, with error statuses, failing writes, and removal
    after a few reports with or without a re-plug.

Every 100 cycles, and at the end, it settles (no faults, plugged in, window open) and checks that
the program is alive and that its window shows the keyboard's active profile. At the end it
selects each profile in the window and sets a report rate, then compares the simulator's state
file with what was applied: active profile, report rates, and the key tables, default key table,
key colours and macro memory unchanged from the start (nothing the program did in the turmoil
wrote them). Memory: VmRSS and VmHWM of the program after start-up, after a warm-up of
WARMUP cycles, and at the end.

Usage: sim_soak.py [--app PATH] [--cli PATH] [--cycles N] [--events N] [--seed N]
                   [--warmup N] [--keep]
Needs Xvfb, dbus-run-session, at-spi2-core and python3-pyatspi (scripts/setup.sh installs
them); it starts itself on a virtual X server of its own (tests/support/own-xvfb) and under
dbus-run-session.
"""

import argparse
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "app"))
from atspi_common import nodes  # noqa: E402
from private_env import private_environment  # noqa: E402
import sim_state  # noqa: E402

DEFAULT_APP = os.path.join(HERE, "..", "build", "release", "app", "quillmar")
DEFAULT_CLI = os.path.join(HERE, "..", "build", "release", "cli", "quillmar-cli")

PROFILE_BUTTONS = ["Profile 1", "Profile 2", "Profile 3"]
PROFILE_IDS = [1135, 1136, 1137]
RATE_BUTTONS = ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"]
MAIN_WINDOW_TITLE = "Quillmar - "
RATE_IDS = [1147, 1168, 1169, 1170]
FAULTS = [
    "dropReplies=1", "dropReplies=2", "lateReplies=1", "lateReplies=2",
    "errorReplies=1", "errorReplies=2,errorStatus=254", "failWrites=1", "failWrites=2",
    "skipReports=3,dropReplies=1", "removeAfterReports=%d", "removeAfterReports=%d,replugAtNewPath=1",
]


def log(text):
    print(text, flush=True)


class Failure(Exception):
    pass


# ----------------------------------------------------------------------------- the simulator


class Keyboard:
    """The control channel of the program's simulated keyboard."""

    def __init__(self, socket_path):
        self.path = socket_path

    def send(self, line):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(10)
            s.connect(self.path)
            s.sendall((line + "\n").encode())
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(4096)
                if not chunk:
                    break
                answer += chunk
        text = answer.decode().strip()
        if text.startswith("ok "):
            return True, text[3:]
        return False, text[6:] if text.startswith("error ") else text

    def status(self):
        ok, text = self.send("status")
        if not ok:
            raise Failure("status refused: " + text)
        fields = dict(item.split("=", 1) for item in text.split())
        return {"connected": fields["connected"] == "yes", "profile": int(fields["profile"]),
                "faults": fields["faults"], "path": fields["path"]}


def read_state(path):
    """The simulator's state file by block (tests/app/sim_state.py); a damaged or missing file is
    a Failure of the soak."""
    try:
        return sim_state.read_state(path)
    except (OSError, sim_state.StateFileError) as error:
        raise Failure(str(error))


# ----------------------------------------------------------------------------- the program


class Program:
    def __init__(self, app, env, state, log_path):
        self.app = app
        self.env = env
        self.log_path = log_path
        with open(log_path, "w") as out:
            self.process = subprocess.Popen([app, "--simulate=" + state], env=env,
                                            stdout=subprocess.DEVNULL, stderr=out)

    def alive(self):
        return self.process.poll() is None

    def trace(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def wait_trace(self, text, start=0, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            content = self.trace()
            at = content.find(text, start)
            if at >= 0:
                return at + len(text)
            if not self.alive():
                raise Failure("the program ended (exit %s)" % self.process.returncode)
            time.sleep(0.01)
        return None

    def last_line(self, prefix):
        lines = [line for line in self.trace().splitlines() if prefix in line]
        return lines[-1].split(prefix, 1)[1].strip() if lines else None

    def memory(self):
        fields = {}
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    fields[name] = int(value.split()[0])
        return fields

    def open_window(self):
        subprocess.run([self.app], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)


class Window:
    """The main window's buttons through AT-SPI."""

    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi
        self.app = None
        self.buttons = {}

    def find(self, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "quillmar":
                    self.app = app
                    self.collect()
                    if all(name in self.buttons for name in PROFILE_BUTTONS + RATE_BUTTONS):
                        return
            time.sleep(0.2)
        raise Failure("the window's buttons did not appear on the accessibility bus")

    def collect(self):
        for node in nodes(self.app, max_depth=12):
            try:
                if node.getRoleName() in ("push button", "check box") and node.name in (
                        PROFILE_BUTTONS + RATE_BUTTONS):
                    self.buttons.setdefault(node.name, node)
            except Exception:
                pass

    def press(self, name):
        """Presses the button when it is showing and enabled; False when it is not."""
        node = self.buttons[name]
        try:
            states = node.getState()
            if not (states.contains(self.pyatspi.STATE_SHOWING)
                    and states.contains(self.pyatspi.STATE_ENABLED)):
                return False
            node.queryAction().doAction(0)
            return True
        except Exception:
            return False

    def close_message_boxes(self):
        """Closes the message boxes the keyboard's failures opened; how many."""
        closed = 0
        for i in range(self.app.childCount):
            window = self.app.getChildAtIndex(i)
            try:
                if window is None or not window.getState().contains(self.pyatspi.STATE_SHOWING):
                    continue
                # The main window has an OK button too, which applies and hides the window.
                if window.name.startswith(MAIN_WINDOW_TITLE):
                    continue
                for node in nodes(window, max_depth=12):
                    if node.getRoleName() == "push button" and node.name == "OK":
                        node.queryAction().doAction(0)
                        closed += 1
                        break
            except Exception:
                pass
        return closed


# ----------------------------------------------------------------------------- the soak


class Soak:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.random = random.Random(args.seed)
        self.state = os.path.join(work, "keyboard.state")
        self.env = self.environment()
        self.events = 0
        self.events_refused = 0
        self.cycles = 0
        self.mid_job_unplugs = 0
        self.window_presses = 0
        self.faults = 0
        self.boxes_closed = 0
        self.checks = []

    def environment(self):
        env = private_environment(self.work)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.pop("QUILLMAR_SIM_FAULTS", None)
        return env

    def cli(self, *words):
        result = subprocess.run([self.args.cli, "--lang", "en", "--simulate=" + self.state]
                                + list(words), env=self.env, capture_output=True, text=True,
                                timeout=60)
        if result.returncode != 0:
            raise Failure("quillmar-cli %s: %s" % (" ".join(words), result.stderr))
        return result.stdout

    def seed_keyboard(self):
        """Profile 1 gets its own key table (Caps Lock sends A) and rate 2; profile 0 active."""
        backup = os.path.join(self.work, "seed.fwc")
        self.cli("backup", backup)
        subprocess.run([self.args.cli, "assign", backup, "--profile", "1", "--key", "Caps Lock",
                        "--single", "A"], env=self.env, check=True, capture_output=True)
        self.cli("restore", backup)
        self.cli("profile", "1")
        self.cli("report-rate", "2")
        self.cli("profile", "0")

    def run(self):
        self.seed_keyboard()
        self.seed = read_state(self.state)
        at_spi = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.program = Program(self.args.app, self.env, self.state,
                               os.path.join(self.work, "program.log"))
        try:
            return self.soak()
        finally:
            if self.program.alive():
                subprocess.run([self.args.app, "/Kill"], env=self.env, timeout=60,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    self.program.process.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    self.program.process.kill()
            at_spi.terminate()

    def soak(self):
        program = self.program
        if program.wait_trace("window shown", timeout=60) is None:
            raise Failure("the window did not open")
        self.keyboard = Keyboard(os.path.join(self.work, "run", "quillmar-sim.socket"))
        self.window = Window()
        self.window.find()
        program.wait_trace("report rate buttons:", timeout=30)
        memory_start = program.memory()
        log("start: VmRSS %(VmRSS)d kB, VmHWM %(VmHWM)d kB" % memory_start)

        events_per_cycle = self.args.events / self.args.cycles
        memory_warm = None
        started = time.monotonic()
        for cycle in range(1, self.args.cycles + 1):
            target = round(cycle * events_per_cycle)
            self.cycle(target)
            self.cycles = cycle
            if cycle == self.args.warmup:
                self.settle("warm-up")
                memory_warm = program.memory()
                log("after %d cycles (warm-up): VmRSS %d kB, VmHWM %d kB"
                    % (cycle, memory_warm["VmRSS"], memory_warm["VmHWM"]))
            elif cycle % 100 == 0:
                self.settle("cycle %d" % cycle)
                memory = program.memory()
                log("cycle %d: %d events, %.0f s, VmRSS %d kB, VmHWM %d kB"
                    % (cycle, self.events, time.monotonic() - started, memory["VmRSS"],
                       memory["VmHWM"]))
        self.settle("end of the cycles")
        applied = self.final_apply()
        memory_end = program.memory()
        intact = self.check_configuration(applied)
        alive = program.alive()
        baseline = memory_warm or memory_start
        log("")
        log("cycles done: %d (unplugged while a refresh or write ran: %d)"
            % (self.cycles, self.mid_job_unplugs))
        log("keyboard events done: %d (refused while unplugged by a fault: %d)"
            % (self.events, self.events_refused))
        log("window button presses: %d, fault plans: %d, message boxes closed: %d"
            % (self.window_presses, self.faults, self.boxes_closed))
        log("crashes: %d" % (0 if alive else 1))
        log("memory at start: VmRSS %d kB, VmHWM %d kB" % (memory_start["VmRSS"],
                                                           memory_start["VmHWM"]))
        if memory_warm:
            log("memory after warm-up: VmRSS %d kB, VmHWM %d kB" % (memory_warm["VmRSS"],
                                                                    memory_warm["VmHWM"]))
        log("memory at end: VmRSS %d kB, VmHWM %d kB" % (memory_end["VmRSS"],
                                                         memory_end["VmHWM"]))
        log("growth from %s: VmRSS %+d kB, VmHWM %+d kB"
            % ("warm-up" if memory_warm else "start",
               memory_end["VmRSS"] - baseline["VmRSS"], memory_end["VmHWM"] - baseline["VmHWM"]))
        log("window followed the keyboard at every check: %s (%d checks)"
            % ("yes" if all(ok for _, ok in self.checks) else "NO", len(self.checks)))
        log("configuration intact: %s" % ("yes" if intact else "NO"))
        return alive and intact and all(ok for _, ok in self.checks)

    # One cycle: events and window presses, a fault now and then, an unplug and a re-plug.
    def cycle(self, event_target):
        r = self.random
        if r.random() < 0.08:
            plan = r.choice(FAULTS)
            if "%d" in plan:
                plan = plan % r.randint(3, 400)
            self.keyboard.send("fault " + plan)
            self.faults += 1
        unplug_at = r.randint(0, max(1, event_target - self.events))
        step = 0
        unplugged = False
        while self.events < event_target or not unplugged:
            if not unplugged and step >= unplug_at:
                if r.random() < 0.6:
                    # Right after the program was handed work: mid-refresh or mid-write.
                    self.start_work()
                    time.sleep(r.uniform(0, 0.06))
                    self.mid_job_unplugs += 1
                self.unplug_and_plug()
                unplugged = True
                continue
            if self.events < event_target:
                self.event()
            step += 1
            time.sleep(r.uniform(0, 0.03))

    def event(self):
        r = self.random
        roll = r.random()
        if roll < 0.7:
            line = "press profile %d" % r.randint(0, 2)
        elif roll < 0.92:
            line = "press lighting " + r.choice(["up", "down"])
        else:
            line = "press no-profile"
        ok, text = self.keyboard.send(line)
        if ok:
            self.events += 1
        else:
            # A fault plan pulled the keyboard out: put it back.
            self.events_refused += 1
            self.keyboard.send("plug")
            self.wait_connected()

    def start_work(self):
        r = self.random
        if r.random() < 0.5:
            ok, _ = self.keyboard.send("press profile %d" % r.randint(0, 2))
            self.events += 1 if ok else 0
        else:
            name = r.choice(PROFILE_BUTTONS + RATE_BUTTONS)
            if self.window.press(name):
                self.window_presses += 1

    def unplug_and_plug(self):
        r = self.random
        roll = r.random()
        trace_at = len(self.program.trace())
        if roll < 0.5:
            self.keyboard.send("unplug")
            time.sleep(r.choice([0, 0.02, 0.05, 0.15, 0.4]))
            self.keyboard.send("plug")
        elif roll < 0.8:
            self.keyboard.send("replug")
        else:
            self.keyboard.send("replug same-path")
        self.wait_connected()
        # Once the program has seen the keyboard again, its window is opened as a user would.
        if self.program.wait_trace("tray icon 141", trace_at, timeout=5) is not None:
            if r.random() < 0.7:
                self.program.open_window()

    def wait_connected(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.keyboard.status()["connected"]:
                return
            self.keyboard.send("plug")
            time.sleep(0.05)
        raise Failure("the simulated keyboard stayed unplugged")

    def settle(self, when):
        """No faults, plugged in, window open; then the window must show the active profile."""
        self.keyboard.send("fault none")
        self.wait_connected()
        self.boxes_closed += self.window.close_message_boxes()
        trace_at = len(self.program.trace())
        self.program.open_window()
        profile = self.keyboard.status()["profile"]
        # A refresh reads what the keyboard holds; the window then checks its profile button.
        self.keyboard.send("press profile %d" % (profile if profile < 3 else 0))
        profile = self.keyboard.status()["profile"]
        want = "profile buttons: %d checked" % PROFILE_IDS[profile]
        ok = self.program.wait_trace(want, trace_at, timeout=30) is not None
        ok = ok and self.program.alive()
        if ok:
            # Nothing later may have checked another one.
            deadline = time.monotonic() + 10
            while self.program.last_line("profile buttons:") != want.split(": ", 1)[1]:
                if time.monotonic() > deadline:
                    ok = False
                    break
                time.sleep(0.05)
        self.checks.append((when, ok))
        if not ok:
            log("CHECK FAILED at %s: the window does not show profile %d (last: %s)"
                % (when, profile, self.program.last_line("profile buttons:")))

    def final_apply(self):
        """Selects each profile in the window and sets a report rate; returns what was set."""
        r = self.random
        applied = {"rates": {}}
        for profile in range(3):
            self.select(profile)
            rate = r.randint(0, 3)
            self.press_when_ready(RATE_BUTTONS[rate])
            self.wait_state(lambda s, p=profile, v=rate: s["parameters"][32 * p + 15] == v,
                            "report rate %d of profile %d" % (rate, profile))
            applied["rates"][profile] = rate
        last = r.randint(0, 2)
        self.select(last)
        applied["profile"] = last
        # The window shows the rate of that profile.
        want = "report rate buttons: %d checked" % RATE_IDS[applied["rates"][last]]
        deadline = time.monotonic() + 10
        while "report rate buttons: " + self.program.last_line("report rate buttons:") != want:
            if time.monotonic() > deadline:
                log("the window shows %s, not %s"
                    % (self.program.last_line("report rate buttons:"), want))
                self.checks.append(("final report rate", False))
                break
            time.sleep(0.05)
        return applied

    def select(self, profile):
        self.press_when_ready(PROFILE_BUTTONS[profile])
        self.wait_state(lambda s: s["device_info"][10] == profile, "active profile %d" % profile)
        if self.program.wait_trace("profile buttons: %d checked" % PROFILE_IDS[profile],
                                   len(self.program.trace()) - 400, timeout=10) is None:
            self.checks.append(("select profile %d" % profile, False))

    def press_when_ready(self, name):
        deadline = time.monotonic() + 30
        while not self.window.press(name):
            if time.monotonic() > deadline:
                raise Failure("the button %s stayed disabled or hidden" % name)
            time.sleep(0.05)
        self.window_presses += 1

    def wait_state(self, condition, what):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                if condition(read_state(self.state)):
                    return
            except (OSError, Failure, IndexError):
                pass
            time.sleep(0.05)
        raise Failure("the keyboard never held " + what)

    def check_configuration(self, applied):
        state = read_state(self.state)
        intact = True
        if state["device_info"][10] != applied["profile"]:
            log("active profile %d, applied %d" % (state["device_info"][10], applied["profile"]))
            intact = False
        for profile, rate in applied["rates"].items():
            if state["parameters"][32 * profile + 15] != rate:
                log("profile %d: report rate %d, applied %d"
                    % (profile, state["parameters"][32 * profile + 15], rate))
                intact = False
        # The key colours are not among them: the program sends each profile's present user
        # lighting mode (kept in files on the PC) to the keyboard whenever it reads that profile.
        for name in ("key_tables", "default_key_table", "macro_area"):
            if state[name] != self.seed[name]:
                log("%s changed although nothing applied it" % name)
                intact = False
        for record in range(4):
            for offset in range(32):
                if offset in (1, 15):
                    continue  # brightness (the keyboard's own keys), report rate (applied)
                at = 32 * record + offset
                if state["parameters"][at] != self.seed["parameters"][at]:
                    log("lighting record %d byte %d changed" % (record, offset))
                    intact = False
        if state["device_info"][11:] != self.seed["device_info"][11:] or \
                state["device_info"][:10] != self.seed["device_info"][:10]:
            log("device information changed beyond the active profile")
            intact = False
        status = self.keyboard.status()
        if status["profile"] != applied["profile"]:
            log("the keyboard reports profile %d" % status["profile"])
            intact = False
        return intact


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", default=DEFAULT_APP)
    parser.add_argument("--cli", default=DEFAULT_CLI)
    parser.add_argument("--cycles", type=int, default=1000)
    parser.add_argument("--events", type=int, default=10000)
    parser.add_argument("--warmup", type=int, default=50)
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.app = os.path.abspath(args.app)
    args.cli = os.path.abspath(args.cli)
    if not args.inner:
        own_xvfb = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support", "own-xvfb")
        command = [own_xvfb, "-screen 0 1400x900x24", "dbus-run-session", "--",
                   "/usr/bin/python3", os.path.abspath(__file__), "--inner"] + sys.argv[1:]
        return subprocess.call(command)
    work = tempfile.mkdtemp(prefix="quillmar-soak-")
    try:
        good = Soak(args, work).run()
    except Failure as failure:
        log("soak failed: %s (work folder %s)" % (failure, work))
        args.keep = True
        good = False
    finally:
        if args.keep:
            log("work folder kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
