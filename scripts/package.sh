#!/usr/bin/env bash
# Builds the Debian packages veruzudive-headless_<version>_<arch>.deb (the unattended program,
# without Qt) and veruzudive_<version>_<arch>.deb (the window) and prints their paths, the
# headless one first.
# Usage: scripts/package.sh [BUILD_DIR [cmake options...]]
#   without BUILD_DIR: a Release build of its own in build-package/ (no tests), as users
#   build it; with an existing build folder: packs that folder's build as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"
[ $# -gt 0 ] && shift

if [ -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_INSTALL_PREFIX=/usr "$@" > "$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; exit 1; }
else
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" --parallel "$(nproc)" --target veruzudive veruzudive-headless loggersim compressed_docs
(cd "$dir" && rm -f veruzudive*_*.deb && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$PWD/$dir"/veruzudive-headless_*.deb "$PWD/$dir"/veruzudive_*.deb
