#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the licensing of the repository, as CI does: every source file starts with its SPDX
# header (scripts/spdx-headers.py --check, which names the files without one), and `reuse lint`
# (Debian's reuse package) finds a copyright and a licence for every file, through its header or
# .reuse/dep5, and the text of every licence used in LICENSES/. Both print what they find.
#
# Usage: scripts/check_licence.sh
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
if python3 scripts/spdx-headers.py --check; then
    echo "check-licence: ok: every source file has its SPDX header"
else
    echo "check-licence: FAIL: files without a header; add them with scripts/spdx-headers.py" >&2
    failures=$((failures + 1))
fi
if reuse lint; then
    echo "check-licence: ok: reuse lint"
else
    echo "check-licence: FAIL: reuse lint" >&2
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "check-licence: $failures check(s) failed" >&2
    exit 1
fi
echo "check-licence: pass"
