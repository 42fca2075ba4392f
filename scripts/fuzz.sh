#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CC=clang CXX=clang++ ./scripts/build.sh build-fuzz -DVZ_FUZZ=ON -DVZ_GUI=OFF -DBUILD_TESTING=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
for fuzzer in build-fuzz/tests/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name%_fuzz}"
  echo "-- $name ($seconds s)"
  if [ -d "$seeds" ]; then
    "$fuzzer" -max_total_time="$seconds" -max_len=1048576 -timeout=10 "$corpus" "$seeds" 2>&1 | tail -2
  else
    "$fuzzer" -max_total_time="$seconds" -max_len=1048576 -timeout=10 "$corpus" 2>&1 | tail -2
  fi
done
