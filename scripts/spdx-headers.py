#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives every source file of the repository its licence header, or lists those without one.

The header is two comment lines at the very top of the file, in the file's own comment syntax:
the SPDX copyright line (the year and "The Quillmar developers") and the SPDX licence line
(GPL-3.0-or-later), followed by a blank line (not in man pages, where a blank line is printed).
Lines that must stay first keep their place above it: a UTF-8 byte order mark, a shebang line,
Python's coding line, the XML declaration, HTML's doctype and a man page's preprocessor line.

Which syntax a file takes is decided by its name (and, for a file without an extension, by its
shebang line), never by a list of files, so the script can be run again after files have moved
or been added. Files that cannot hold a comment (pictures, profile files, JSON, fuzzing seeds)
are covered by a Files paragraph of .reuse/dep5 instead; the script reads those paragraphs and
leaves the files they cover alone. A file already carrying both SPDX lines near its top is left
as it is, so a second run changes nothing.

Usage (from anywhere inside the repository):
    scripts/spdx-headers.py            add the header where it is missing
    scripts/spdx-headers.py --check    only list the files without it; exit 1 if there are any
Files are those git knows or would add (tracked, plus untracked ones that are not ignored), which
is also what `reuse lint` looks at; build trees are ignored through .gitignore.
"""

import argparse
import datetime
import pathlib
import re
import subprocess
import sys

HOLDER = "The Quillmar developers"
LICENCE = "GPL-3.0-or-later"

# The tag names are put together here so that REUSE, which reads tags anywhere near the top of a
# file, does not take these lines of code for the licence of this script.
COPYRIGHT_TAG = "SPDX-" + "FileCopyrightText:"
LICENCE_TAG = "SPDX-" + "License-Identifier:"

# How far from the top the tags are looked for: room for a shebang, a coding line and the header.
HEADER_SEARCH_LINES = 10

# Comment syntax: (line start, line end, blank line after the header).
STYLES = {
    "slash": ("// ", "", True),
    "hash": ("# ", "", True),
    "semicolon": ("; ", "", True),
    "roff": ('.\\" ', "", False),
    "markup": ("<!-- ", " -->", True),
}

# Name rules, first match wins. A pattern is matched against the file name only.
NAME_RULES = [
    # C++ sources and headers.
    (r".*\.(cpp|cc|cxx|c|h|hh|hpp)", "slash"),
    # CMake, shell, Python, udev rules, desktop entries (comments are allowed before the group
    # header), and tool configuration files in YAML or Git's syntax.
    (r"CMakeLists\.txt|.*\.cmake", "hash"),
    (r".*\.(sh|bash|py|rules|desktop|yml|yaml|toml|cfg|conf)", "hash"),
    (r"\.gitignore|\.gitattributes|\.clang-format|\.clang-tidy|\.editorconfig", "hash"),
    # INI files: the program's reader skips lines starting with ';' anywhere, the first included.
    (r".*\.ini", "semicolon"),
    # Man pages.
    (r".*\.[1-9]", "roff"),
    # HTML help, AppStream metainfo and other XML, Markdown.
    (r".*\.(html|htm|xml|svg|md)", "markup"),
]

# AppStream requires the metainfo file itself to be under a permissive licence; its
# <metadata_license> says CC0-1.0, and the header must say the same.
LICENCE_RULES = [
    (r".*\.metainfo\.xml", "CC0-1.0"),
]

# Lines that must stay above the header, in this order, for the files whose name matches: each
# is matched against the start of the text that is left.
KEEP_FIRST = [
    (r".*", re.compile(r"#![^\n]*\n")),                                   # shebang
    (r".*\.py", re.compile(r"[ \t\f]*#[^\n]*coding[:=][ \t]*[-\w.]+[^\n]*\n")),
    (r".*\.(xml|svg)", re.compile(r"<\?xml[^\n]*\n")),                    # XML declaration
    (r".*\.(html|htm)", re.compile(r"<!DOCTYPE[^\n]*\n", re.IGNORECASE)),
    (r".*\.[1-9]", re.compile(r"'\\\"[^\n]*\n")),                        # preprocessor line
]

# Folders that REUSE itself looks after.
SKIPPED_FOLDERS = ("LICENSES/", ".reuse/")


def repository_root():
    out = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                         capture_output=True, text=True).stdout
    return pathlib.Path(out.strip())


def repository_files(root):
    """Tracked files and untracked files that are not ignored, as paths relative to root."""
    out = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=root, check=True, capture_output=True).stdout
    names = sorted({name for name in out.decode().split("\0") if name})
    for name in names:
        path = root / name
        # A file deleted but not yet staged is still listed; symlinks are not files of their own.
        if path.is_symlink() or not path.is_file() or name.startswith(SKIPPED_FOLDERS):
            continue
        yield name


def dep5_glob_to_regex(glob):
    """A Files pattern of the Debian copyright format: '*' is any text including '/', '?' one
    character, and a backslash escapes '*', '?' or itself."""
    parts = []
    i = 0
    while i < len(glob):
        c = glob[i]
        if c == "\\" and i + 1 < len(glob):
            parts.append(re.escape(glob[i + 1]))
            i += 2
            continue
        parts.append(".*" if c == "*" else "." if c == "?" else re.escape(c))
        i += 1
    return re.compile("".join(parts))


def dep5_patterns(root):
    """Every pattern of the Files fields of .reuse/dep5 (continuation lines included)."""
    dep5 = root / ".reuse" / "dep5"
    if not dep5.is_file():
        return []
    patterns = []
    in_files = False
    for line in dep5.read_text(encoding="utf-8").splitlines():
        if line.startswith("Files:"):
            in_files = True
            patterns += line[len("Files:"):].split()
        elif in_files and line[:1] in (" ", "\t") and line.strip():
            patterns += line.split()
        else:
            in_files = False
    return [dep5_glob_to_regex(p) for p in patterns]


def style_of(name, text):
    base = name.rsplit("/", 1)[-1]
    for pattern, style in NAME_RULES:
        if re.fullmatch(pattern, base):
            return style
    # A script without an extension (maintainer scripts, test helpers, CI) speaks '#'.
    if "." not in base and text.startswith("#!"):
        return "hash"
    return None


def licence_of(name):
    base = name.rsplit("/", 1)[-1]
    for pattern, licence in LICENCE_RULES:
        if re.fullmatch(pattern, base):
            return licence
    return LICENCE


def tags_found(text):
    top = "\n".join(text.split("\n", HEADER_SEARCH_LINES)[:HEADER_SEARCH_LINES])
    return COPYRIGHT_TAG in top, LICENCE_TAG in top


def with_header(name, text, style, licence, year):
    start, end, blank_after = STYLES[style]
    newline = "\r\n" if "\r\n" in text.split("\n", 1)[0] + "\n" else "\n"
    head = ""
    rest = text
    if rest.startswith("\ufeff"):
        head, rest = rest[:1], rest[1:]
    base = name.rsplit("/", 1)[-1]
    for names, keep in KEEP_FIRST:
        match = keep.match(rest) if re.fullmatch(names, base) else None
        if match:
            head += match.group(0)
            rest = rest[match.end():]
    header = (f"{start}{COPYRIGHT_TAG} {year} {HOLDER}{end}{newline}"
              f"{start}{LICENCE_TAG} {licence}{end}{newline}")
    if blank_after and rest and not rest.startswith(("\n", "\r\n")):
        header += newline
    return head + header + rest


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="list the files without a header and change nothing")
    parser.add_argument("--year", type=int, default=datetime.date.today().year,
                        help="year of the copyright line of newly added headers")
    args = parser.parse_args()

    root = repository_root()
    covered = dep5_patterns(root)
    lacking, partial, unknown, added = [], [], [], []
    for name in repository_files(root):
        if any(pattern.fullmatch(name) for pattern in covered):
            continue
        path = root / name
        # Empty files hold nothing to license, and REUSE skips them too.
        if path.stat().st_size == 0:
            continue
        try:
            text = path.read_bytes().decode("utf-8")
        except UnicodeDecodeError:
            unknown.append(name)
            continue
        has_copyright, has_licence = tags_found(text)
        if has_copyright and has_licence:
            continue
        if has_copyright or has_licence:
            partial.append(name)
            continue
        style = style_of(name, text)
        if style is None:
            unknown.append(name)
        elif args.check:
            lacking.append(name)
        else:
            # Written in place, so the file keeps its mode (scripts stay executable).
            path.write_bytes(with_header(name, text, style, licence_of(name), args.year).encode("utf-8"))
            added.append(name)

    for name in added:
        print(f"spdx-headers: added the header to {name}")
    for name in lacking:
        print(f"spdx-headers: no header: {name}")
    for name in partial:
        print(f"spdx-headers: only one of the two SPDX lines, complete it by hand: {name}")
    for name in unknown:
        print(f"spdx-headers: no comment syntax known for {name}: add a rule to "
              "scripts/spdx-headers.py, or a Files pattern to .reuse/dep5 if it cannot hold a "
              "comment")
    problems = len(lacking) + len(partial) + len(unknown)
    if problems:
        print(f"spdx-headers: {problems} file(s) need attention", file=sys.stderr)
        return 1
    print("spdx-headers: every file has its header" if args.check or not added
          else f"spdx-headers: {len(added)} header(s) added")
    return 0


if __name__ == "__main__":
    sys.exit(main())
