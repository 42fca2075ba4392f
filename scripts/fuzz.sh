#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the core instrumented for coverage, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for the given seconds
# (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

targets=()
for f in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "${f%.cpp}")"); done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVZ_FUZZ=ON -DVZ_GUI=OFF -DVZ_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  > build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

for name in "${targets[@]}"; do
  fuzzer="build-fuzz/tests/$name"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name%_fuzz}"
  echo "-- $name ($seconds s)"
  args=(-max_total_time="$seconds" -max_len=1048576 -timeout=10 -artifact_prefix=build-fuzz/ "$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  # The link keeps what a logger sends; growth without bound there is a finding.
  case "$name" in link_channel_fuzz | modem_result_fuzz) args+=(-rss_limit_mb=256) ;; esac
  "$fuzzer" "${args[@]}" 2>&1 | tail -2
done
