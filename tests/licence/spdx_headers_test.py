#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""scripts/spdx-headers.py on a small repository of its own: the header of each kind of file in
its place, lines that must stay first kept first, files of .reuse/dep5 and empty files left
alone, files without a known comment syntax reported, --check changing nothing, and a second
run (also after a file moved) changing nothing.

Usage: spdx_headers_test.py PATH/TO/spdx-headers.py
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# Put together so that REUSE does not read these lines as the licence of this file.
COPYRIGHT = "SPDX-" + "FileCopyrightText: 2031 The Quillmar developers"
LICENCE = "SPDX-" + "License-Identifier: GPL-3.0-or-later"

DEP5 = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

# Seeds are bytes as they are.
Files: corpus/*
 *.png
Copyright: 2031 The Quillmar developers
License: GPL-3.0-or-later
"""

# name: (content before, content after a run)
FILES = {
    "src/a.cpp": ("#include <a.h>\n", f"// {COPYRIGHT}\n// {LICENCE}\n\n#include <a.h>\n"),
    "src/b.h": ("\n#pragma once\n", f"// {COPYRIGHT}\n// {LICENCE}\n\n#pragma once\n"),
    "CMakeLists.txt": ("project(x)\n", f"# {COPYRIGHT}\n# {LICENCE}\n\nproject(x)\n"),
    "run.py": ("#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n\"\"\"Doc.\"\"\"\n",
               f"#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# {COPYRIGHT}\n"
               f"# {LICENCE}\n\n\"\"\"Doc.\"\"\"\n"),
    # A comment that mentions an encoding is not a coding line outside Python.
    "check.sh": ("#!/bin/sh\n# the encoding: utf-8 is checked\n",
                 f"#!/bin/sh\n# {COPYRIGHT}\n# {LICENCE}\n\n# the encoding: utf-8 is checked\n"),
    "tool": ("#!/bin/sh\necho hi\n", f"#!/bin/sh\n# {COPYRIGHT}\n# {LICENCE}\n\necho hi\n"),
    "data/Lang.ini": ("\ufeff[TEXT]\r\nK=v\r\n",
                      f"\ufeff; {COPYRIGHT}\r\n; {LICENCE}\r\n\r\n[TEXT]\r\nK=v\r\n"),
    "man/x.1": ("'\\\" t\n.TH X 1\n", f"'\\\" t\n.\\\" {COPYRIGHT}\n.\\\" {LICENCE}\n.TH X 1\n"),
    "help/index.html": ("<!DOCTYPE html>\n<html>\n",
                        f"<!DOCTYPE html>\n<!-- {COPYRIGHT} -->\n<!-- {LICENCE} -->\n\n<html>\n"),
    "x.metainfo.xml": ("<?xml version=\"1.0\"?>\n<component/>\n",
                       f"<?xml version=\"1.0\"?>\n<!-- {COPYRIGHT} -->\n"
                       f"<!-- {LICENCE.replace('GPL-3.0-or-later', 'CC0-1.0')} -->\n\n"
                       "<component/>\n"),
    "app.desktop": ("[Desktop Entry]\n", f"# {COPYRIGHT}\n# {LICENCE}\n\n[Desktop Entry]\n"),
    "README.md": ("# Title\n", f"<!-- {COPYRIGHT} -->\n<!-- {LICENCE} -->\n\n# Title\n"),
    # Already carrying both lines (another year): untouched.
    "old.cpp": (f"// {COPYRIGHT.replace('2031', '2026')}\n// {LICENCE}\nint x;\n", None),
    # Covered by .reuse/dep5, or empty: untouched.
    "corpus/seed": ("; not a header\n", None),
    "pic.png": ("x", None),
    "src/empty.h": ("", None),
}


def run(root, *args):
    return subprocess.run([sys.executable, SCRIPT, "--year", "2031", *args], cwd=root,
                          capture_output=True, text=True)


class SpdxHeadersTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.root)
        subprocess.run(["git", "init", "-q", str(self.root)], check=True)
        (self.root / ".reuse").mkdir()
        (self.root / ".reuse" / "dep5").write_text(DEP5)
        for name, (before, _) in FILES.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(before.encode("utf-8"))
        for name in ("tool", "check.sh", "run.py"):
            os.chmod(self.root / name, 0o755)

    def contents(self):
        return {name: (self.root / name).read_bytes().decode("utf-8") for name in FILES}

    def test_headers_in_place_and_second_run_changes_nothing(self):
        result = run(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for name, (before, after) in FILES.items():
            with self.subTest(name=name):
                self.assertEqual(self.contents()[name], before if after is None else after)
        self.assertTrue(os.access(self.root / "tool", os.X_OK))
        first = self.contents()
        # A file moved to a new folder keeps its header; nothing changes on the next run.
        (self.root / "src" / "a.cpp").rename(self.root / "a_moved.cpp")
        expected = dict(first)
        expected["a_moved.cpp"] = expected.pop("src/a.cpp")
        result = run(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("added", result.stdout)
        check = run(self.root, "--check")
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        for name, text in expected.items():
            self.assertEqual((self.root / name).read_bytes().decode("utf-8"), text, name)

    def test_check_lists_and_changes_nothing(self):
        before = self.contents()
        result = run(self.root, "--check")
        self.assertEqual(result.returncode, 1)
        listed = {line.split(": ", 2)[2] for line in result.stdout.splitlines()
                  if line.startswith("spdx-headers: no header: ")}
        self.assertEqual(listed, {name for name, (_, after) in FILES.items() if after})
        self.assertEqual(self.contents(), before)

    def test_unknown_kind_and_half_header_are_reported(self):
        (self.root / "notes.txt").write_text("notes\n")
        (self.root / "half.cpp").write_text(f"// {LICENCE}\nint y;\n")
        result = run(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no comment syntax known for notes.txt", result.stdout)
        self.assertIn("only one of the two SPDX lines, complete it by hand: half.cpp",
                      result.stdout)
        self.assertEqual((self.root / "notes.txt").read_text(), "notes\n")
        self.assertEqual((self.root / "half.cpp").read_text(), f"// {LICENCE}\nint y;\n")

    def test_ignored_files_are_left_alone(self):
        (self.root / ".gitignore").write_text("/build/\n")
        (self.root / "build").mkdir()
        (self.root / "build" / "generated.cpp").write_text("int z;\n")
        run(self.root)
        self.assertEqual((self.root / "build" / "generated.cpp").read_text(), "int z;\n")


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
