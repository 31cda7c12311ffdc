#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package and checks it: first the licensing of the sources (SPDX headers and
# `reuse lint`, scripts/check_licence.sh), then a release build of the two programs and their
# data (`cmake --workflow --preset deb`), the tree `cmake --install` puts into a temporary
# prefix (scripts/check_install.sh) and the package's contents, control fields and lintian's
# verdict (scripts/check_deb.sh). With --install (root only) the package is also installed with dpkg,
# both programs are run from /usr, and it is removed and purged again.
# The package is build/package/quillmar_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check_licence.sh
rm -f build/package/quillmar_*.deb
cmake --workflow --preset deb
deb=$(ls build/package/quillmar_*.deb)
bash scripts/check_install.sh build/package
bash scripts/check_deb.sh "$@" "$deb"
echo "package: $deb"
