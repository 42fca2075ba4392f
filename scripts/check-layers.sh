#!/usr/bin/env bash
# The core library links no Qt: a core source or header that includes Qt is a layering
# error. GUI files are views ("...View"), dialogs ("dialogs/") and Qt services ("Qt...").
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rlE '#include\s*<Q[A-Za-z]' src tests --include='*.h' --include='*.cpp' \
  | grep -vE 'View(_test)?\.(h|cpp)$|/dialogs/|/Qt[A-Za-z]*\.(h|cpp)$|Gui_test\.cpp$|/support/gui/|src/startup/main\.cpp$' || true)
if [ -n "$bad" ]; then
  echo "Qt included in core files:"; echo "$bad"; exit 1
fi
