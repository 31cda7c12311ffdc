#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
# The tests run with HOME pointing at an empty folder and a German locale, and must leave HOME
# empty; run as root (as CI does), they run again as an ordinary user
# (scripts/check-test-sandbox.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
bash scripts/check-test-sandbox.sh build/ci -- -j 2 --timeout 600
