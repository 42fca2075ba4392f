#!/usr/bin/env bash
# The overview of a year's collection history at fleet size, as the shipped program reads it:
# `veruzudive --status --json` over 512 locations with 365 daily sessions each (the history
# bench/history_bench generates), timed as a whole process by farm-bench.
# Usage: bench/overview_status.sh [RUNS]   (after ./scripts/build.sh build)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/${VZ_BUILD_DIR:-build}"
runs="${1:-9}"
# shellcheck source=../scripts/lib/config-files.sh
source "$root/scripts/lib/config-files.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/backup"
write_settings "$work"
for n in $(seq 1 512); do
  code=$(printf 'L%03d' "$n")
  location "Location $code" "$code" 3 "" 127.0.0.1 4000 1 "$code"
done | write_locations "$work"

VZ_HISTORY_KEEP="$work/history.sqlite" "$build/bench/history_bench" \
  --benchmark_filter=BM_LocationChart60 --benchmark_min_time=0.01 > /dev/null
echo "history: $(du -h "$work/history.sqlite" | cut -f1), 512 locations x 365 days"

VERUZUDIVE_HOME="$work" "$build/bin/veruzudive" --status --json > "$work/status.json" || true
echo "rows: $(grep -o '"code"' "$work/status.json" | wc -l)"
VERUZUDIVE_HOME="$work" farm-bench -n "$runs" --timeout 600 -- "$build/bin/veruzudive" --status --json
