#!/usr/bin/env bash
# Sets everything up, builds, and runs Quillmar against the simulated keyboard.
# Extra arguments go to the program (for example: --trace).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
exec ./build/dev/cli/quillmar-cli --simulate demo "$@"
