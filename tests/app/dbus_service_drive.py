# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the running program's D-Bus service (see dbus_service_test.sh).

    dbus_service_drive.py QUILLMAR_CLI WORK_FOLDER
"""
import json
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib

NAME = "example.quillmar.Quillmar"
PATH = "/example/quillmar/Quillmar"
IFACE = "example.quillmar.Quillmar.Keyboard1"
ERR = "example.quillmar.Quillmar.Error."

cli, work = sys.argv[1], sys.argv[2]
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
failures = []
signals = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def call(method, signature=None, args=(), iface=IFACE):
    """The reply's values, or the D-Bus error name and message."""
    params = GLib.Variant(signature, args) if signature else None
    try:
        reply = bus.call_sync(NAME, PATH, iface, method, params, None,
                              Gio.DBusCallFlags.NONE, 120000, None)
        return ("ok", reply.unpack())
    except GLib.Error as error:
        remote = Gio.DBusError.get_remote_error(error) or ""
        Gio.DBusError.strip_remote_error(error)
        return (remote, error.message)


def prop(name):
    return call("Get", "(ss)", (IFACE, name), "org.freedesktop.DBus.Properties")[1][0]


def pump(seconds=0.3):
    """Lets signals arrive."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if predicate():
            return True
    check(False, "timed out: " + what)
    return False


def sim(*words):
    return subprocess.run([cli, "sim", *words], capture_output=True, text=True, check=False)


def sim_status():
    return json.loads(sim("status", "--json").stdout)


def owned():
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (NAME,)), None,
                          Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def on_signal(_connection, _sender, _path, _iface, _name, parameters):
    interface, changed, _ = parameters.unpack()
    if interface == IFACE:
        signals.append(changed)


def announced(name, value):
    return any(changed.get(name) == value for changed in signals)


# The program takes the name and connects to its keyboard.
if not wait_for(owned, "the bus name is owned"):
    sys.exit(1)
wait_for(lambda: prop("Connected") and prop("ActiveProfile") >= 0, "the keyboard is connected")
bus.signal_subscribe(NAME, "org.freedesktop.DBus.Properties", "PropertiesChanged", PATH, None,
                     Gio.DBusSignalFlags.NONE, on_signal)

# Introspection shows the interface from the installed XML.
xml = call("Introspect", iface="org.freedesktop.DBus.Introspectable")[1][0]
for member in ("SetActiveProfile", "SetReportRate", "SetLighting", "SetKeyColour", "Backup",
               "Restore", "Apply", "Refresh", "ReadInfo", "UnappliedEdits", "Undo", "Redo",
               "CanUndo", "CanRedo", "FocusedApplicationChanged"):
    check(member in xml, "introspection names " + member)

everything = call("GetAll", "(s)", (IFACE,), "org.freedesktop.DBus.Properties")[1][0]
check(everything["Connected"] is True and everything["Model"] == "320f:505b",
      "GetAll: connected 320f:505b, got %r" % everything)
check(everything["UnappliedEdits"] is False, "no unapplied edits at the start")
check(everything["CanUndo"] is False and everything["CanRedo"] is False,
      "nothing to undo or redo at the start")

# Methods: the keyboard follows, the property reads the new value, PropertiesChanged came.
check(call("SetActiveProfile", "(i)", (2,)) == ("ok", ()), "SetActiveProfile 2 answered")
check(prop("ActiveProfile") == 2, "ActiveProfile reads 2")
check(sim_status()["active_profile"] == 2, "the simulated keyboard is on profile 2")
wait_for(lambda: announced("ActiveProfile", 2), "PropertiesChanged ActiveProfile 2")

check(call("SetReportRate", "(i)", (3,)) == ("ok", ()), "SetReportRate 3 answered")
check(prop("ReportRate") == 3, "ReportRate reads 3")
wait_for(lambda: announced("ReportRate", 3), "PropertiesChanged ReportRate 3")

lighting = {"brightness": GLib.Variant("i", 12), "speed": GLib.Variant("u", 5),
            "colour": GLib.Variant("u", 0x102030)}
check(call("SetLighting", "(a{sv})", (lighting,)) == ("ok", ()), "SetLighting answered")
check((prop("Brightness"), prop("Speed")) == (12, 5), "Brightness 12 and Speed 5")

check(call("SetKeyColour", "(su)", ("Esc", 0xFF0000)) == ("ok", ()), "SetKeyColour answered")

backup = os.path.join(work, "backup.fwc")
check(call("Backup", "(s)", (backup,)) == ("ok", ()), "Backup answered")
checked = subprocess.run([cli, "check", backup], capture_output=True, text=True, check=False)
check(checked.returncode == 0, "the backup passes check: " + checked.stdout + checked.stderr)
check(call("Restore", "(s)", (backup,)) == ("ok", ()), "Restore answered")
check(call("Apply") == ("ok", ()), "Apply with nothing to apply")
check(call("Refresh") == ("ok", ()), "Refresh answered")

result, info = call("ReadInfo")
check(result == "ok", "ReadInfo answered: %r" % (info,))
if result == "ok":
    path, active, macro_space, effects, records = info
    check(active == 2 and macro_space > 0 and len(effects) > 0, "ReadInfo: %r" % (info,))
    check(len(records) == 4 and records[2][1] == 12 and records[2][6] == 3,
          "ReadInfo's record of profile 2: %r" % (records,))

# Errors, each with its name and a message that says what failed.
with open(os.path.join(work, "bad.fwc"), "w", encoding="utf-8") as bad:
    bad.write("not a profile file")
errors = [
    (("SetActiveProfile", "(i)", (5,)), ERR + "Refused", "0, 1 or 2"),
    (("SetReportRate", "(i)", (9,)), ERR + "Refused", "0, 1, 2 or 3"),
    (("SetLighting", "(a{sv})", ({"bogus": GLib.Variant("i", 1)},)), ERR + "Refused", "bogus"),
    (("SetLighting", "(a{sv})", ({"brightness": GLib.Variant("s", "x")},)), ERR + "Refused",
     "takes a number"),
    (("SetKeyColour", "(su)", ("NoSuchKey", 1)), ERR + "Refused", "NoSuchKey"),
    (("Backup", "(s)", ("relative.fwc",)), ERR + "Refused", "absolute"),
    (("Restore", "(s)", (os.path.join(work, "bad.fwc"),)), ERR + "Refused", "was refused"),
    (("Undo",), ERR + "Refused", "nothing to undo"),
    (("Redo",), ERR + "Refused", "nothing to redo"),
    (("SetReportRate", "(s)", ("3",)), "org.freedesktop.DBus.Error.InvalidArgs", "(i)"),
    (("Set", "(ssv)", (IFACE, "ReportRate", GLib.Variant("i", 1)), "org.freedesktop.DBus.Properties"),
     "org.freedesktop.DBus.Error.PropertyReadOnly", "read"),
]
for args, name, says in errors:
    got, message = call(*args)
    check(got == name and says in message, "%s: %s %s" % (args[0], got, message))

# The keyboard refuses a write: Failed, and the property keeps the keyboard's value.
check(sim("fault", "failWrites=100").returncode == 0, "sim fault")
got, message = call("SetReportRate", "(i)", (1,))
check(got == ERR + "Failed", "a refused write is Failed: %s %s" % (got, message))
sim("fault", "none")
# The read after it failed too: the rate is unknown (-1), never the refused 1; read again it is 3.
check(prop("ReportRate") in (3, -1), "ReportRate after the refused write: %r" % prop("ReportRate"))
check(call("Refresh") == ("ok", ()) and prop("ReportRate") == 3, "ReportRate 3 read again")

# The keyboard's own profile key: PropertiesChanged without any call.
signals.clear()
check(sim("press", "profile", "1").returncode == 0, "sim press profile 1")
wait_for(lambda: announced("ActiveProfile", 1), "PropertiesChanged after the profile key")

# A desktop script reports the focused application (as on Wayland): the rules file written now is
# followed at once, and the keyboard goes to the application's profile.
rules = os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmar", "application-profiles.ini")
os.makedirs(os.path.dirname(rules), exist_ok=True)
with open(rules + ".new", "w", encoding="utf-8") as out:
    out.write("[follow]\non = yes\ndefault = none\n[rules]\norg.example.Game = 2\n")
os.rename(rules + ".new", rules)
pump(1.0)
check(call("FocusedApplicationChanged", "(s)", ("org.example.Game",)) == ("ok", ()),
      "FocusedApplicationChanged answered")
wait_for(lambda: prop("ActiveProfile") == 2, "ActiveProfile 2 for the reported application")
check(sim_status()["active_profile"] == 2, "the simulated keyboard follows the reported focus")

# Unplugged: Connected false, calls answered NoKeyboard; plugged in again: Connected true.
sim("unplug")
wait_for(lambda: announced("Connected", False), "PropertiesChanged Connected false")
got, _ = call("SetReportRate", "(i)", (1,))
check(got == ERR + "NoKeyboard", "NoKeyboard while unplugged, got " + got)
sim("plug")
wait_for(lambda: announced("Connected", True), "PropertiesChanged Connected true")

sys.exit(1 if failures else 0)
