#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets everything up, builds, and runs Quillmar against the simulated keyboard: the desktop
# program when a display is available, otherwise the command-line summary of the keyboard.
# Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
# Only the two programs (and the data they need); the tests are built by scripts/test.sh.
cmake --build --preset dev --target quillmar quillmar-cli

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "run: starting quillmar with the simulated keyboard; it opens its window when the"
    echo "run: keyboard is found and lives in the notification area (Exit from its menu ends it)"
    exec ./build/dev/app/quillmar --simulate "$@"
fi
echo "run: no display found; showing the simulated keyboard with quillmar-cli instead"
exec ./build/dev/cli/quillmar-cli --simulate demo "$@"
