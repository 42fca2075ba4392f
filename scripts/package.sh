#!/usr/bin/env bash
# Builds the Debian package veruzudive_<version>_<arch>.deb and prints its path.
# Usage: scripts/package.sh [BUILD_DIR]
#   without BUILD_DIR: a Release build of its own in build-package/ (no tests);
#   with an existing build folder: packs that folder's build as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"

if [ -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_INSTALL_PREFIX=/usr > "$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; exit 1; }
else
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" --parallel "$(nproc)"
(cd "$dir" && rm -f veruzudive_*.deb && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$PWD/$dir"/veruzudive_*.deb
