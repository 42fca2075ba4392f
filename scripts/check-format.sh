#!/usr/bin/env bash
# Every C++ source is formatted by .clang-format; this lists the ones that are not.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format > /dev/null; then
  echo "clang-format not found: format check skipped"; exit 0
fi
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
