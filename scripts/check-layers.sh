#!/usr/bin/env bash
# The core library links no Qt: only files under gui/ (and the GUI test support) may
# include a Qt header.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rlE '#include\s*<Q[A-Za-z]' src tests --include='*.h' --include='*.cpp' \
  | grep -vE '^(src|tests)/gui/|^tests/support/gui/' || true)
if [ -n "$bad" ]; then
  echo "Qt included in core files:"; echo "$bad"; exit 1
fi
