#!/usr/bin/env bash
# The test command: installs what is needed, builds, runs every test; builds the Debian
# packages from a Release build as users make them, and installs, tries and removes them;
# then again with AddressSanitizer and UndefinedBehaviorSanitizer; then builds the fuzzers
# and gives each a short run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/check-layers.sh
./scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen
export DBUS_SESSION_BUS_ADDRESS=disabled:
jobs="$(nproc)"

echo "== normal build"
./scripts/build.sh build -DVZ_WERROR=ON
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== Debian package"
./scripts/test-package.sh

echo "== sanitizer build"
./scripts/build.sh build-asan -DVZ_WERROR=ON -DVZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== fuzzers (short run)"
./scripts/fuzz.sh 10
echo "== all tests passed"
