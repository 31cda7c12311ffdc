#!/usr/bin/env bash
# Builds the Debian package and checks it: a release build of the two programs and their data
# (`cmake --workflow --preset deb`), then the tree `cmake --install` puts into a temporary
# prefix (scripts/check_install.sh) and the package's contents and control fields
# (scripts/check_deb.sh). With --install (root only) the package is also installed with dpkg,
# both programs are run from /usr, and it is removed and purged again.
# The package is build/package/quillmar_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
rm -f build/package/quillmar_*.deb
cmake --workflow --preset deb
deb=$(ls build/package/quillmar_*.deb)
bash scripts/check_install.sh build/package
bash scripts/check_deb.sh "$@" "$deb"
echo "package: $deb"
