#!/usr/bin/env bash
# The folders of src/ are layers, listed here from the bottom up. A file may include
# its own folder and the folders below it, never one above. Only gui/ (and the GUI test
# support) may include Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform run base config logs data session delivery history status collect print ui startup gui headless)

rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

status=0
qt=$(grep -rlE '#include\s*<Q[A-Za-z]' src tests --include='*.h' --include='*.cpp' \
  | grep -vE '^(src|tests)/gui/|^tests/support/gui/' || true)
if [ -n "$qt" ]; then
  echo "Qt included in core files:"; echo "$qt"; status=1
fi

while IFS= read -r file; do
  own=$(echo "$file" | cut -d/ -f2)
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then echo "$file: folder $own is not a known layer"; status=1; continue; fi
  while IFS= read -r target; do
    target_rank=$(rank "$target")
    [ "$target_rank" -lt 0 ] && continue
    if [ "$target_rank" -gt "$own_rank" ]; then
      echo "$file includes $target/, a layer above $own/"; status=1
    fi
  done < <(sed -n 's/^#include "\([a-z]*\)\/.*/\1/p' "$file" | sort -u)
done < <(git ls-files 'src/*.h' 'src/*.cpp')
# The headless program runs without any window state: nothing of ui/ is built there.
window=$(grep -lE '#include "ui/' src/headless/*.h src/headless/*.cpp 2>/dev/null || true)
if [ -n "$window" ]; then
  echo "Window state included in the headless program:"; echo "$window"; status=1
fi
exit $status
