#!/usr/bin/env bash
# Peak resident memory of `veruzudive A` when the first of two TCP loggers floods the line
# after a frame start (the simulator's "flood" fault), over a few runs.
#   scripts/flood-memory.sh [RUNS] [BYTES]    RUNS default 5, BYTES "0x01" (default) or "random"
# Prints each run's peak (GNU time's maximum resident set size), then min/median/max.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
bytes="${2:-0x01}"
build="$PWD/${VZ_BUILD_DIR:-build}"  # VZ_BUILD_DIR: another build folder
cmake --build "$build" --target veruzudive veruzudive-headless loggersim > /dev/null
program="$build/bin/veruzudive"
loggersim="$build/bin/loggersim"
work=$(mktemp -d /tmp/vz-flood-XXXXXX)
sim=""
cleanup() {
  [ -n "$sim" ] && { kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

"$loggersim" --generate "$work/loggers/flooder" --station 101 --sets 2 --days 2 > /dev/null
"$loggersim" --generate "$work/loggers/sound" --station 102 --sets 2 --days 2 > /dev/null
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
p1=$(free_port)
p2=$(free_port)
cat > "$work/loggersim.json" <<JSON
{"loggers": [
  {"name": "flooder", "root": "$work/loggers/flooder", "tcp": "127.0.0.1:$p1",
   "faults": [{"fault": "flood", "bytes": "$bytes", "times": 0}]},
  {"name": "sound", "root": "$work/loggers/sound", "tcp": "127.0.0.1:$p2"}
]}
JSON
"$loggersim" "$work/loggersim.json" > "$work/loggersim.out" 2>&1 &
sim=$!
for _ in $(seq 1 100); do
  grep -q '^serving' "$work/loggersim.out" && break
  sleep 0.1
done
grep -q '^serving' "$work/loggersim.out" || { cat "$work/loggersim.out"; exit 1; }

crlf() { sed 's/$/\r/'; }
location() {  # name code port subpath
  printf '\n[Locatie]\nnaam=%s\nlocatiecode=%s\ntelefoonnummer=\nIPnummer=127.0.0.1\nPoortnummer=%s\n' "$1" "$2" "$3"
  printf 'Comport=1\ntijdsync=No\npaswoord=\nremotedelete=No\nautostart=Yes\nverbinding=3\nsubpath=%s\n' "$4"
  printf 'BackupFolder=\nFile_ext=PTM\nSelecteren=Yes\nSensorSets=2\nEmail1=\nEmail2=\nEmailState1=0\n'
  printf 'EmailState2=0\nFTPactive=0\nFTPURL=\nFTPUSER=\nFTPPWD=\nFTPDELETE=0\nTIMEOFFSET=0\n'
}

peaks=()
for run in $(seq 1 "$runs"); do
  home="$work/run$run"
  mkdir -p "$home/data" "$home/backup"
  printf '[VERuzudive Instellingen]\nDATAPATH=%s/data/\nBACKUPDATAPATH=%s/backup/\nDIALNUMBER-PREFIX=\nREPEATCOUNTS=3\nLANGUAGE=UK\nREDIAL=2\nANALYSE=1\nSPEAKERVOL=0\nBLACKLISTRESET=\nSMTPSERVER=\nSMTPID=\nSMTPWW=\nSMTPFROM=\nSMTPSUBJECT=\n' \
    "$home" "$home" | crlf > "$home/VERuzudive.ini"
  { printf '[VERuzudive Phonelist]\n'; location Flooder F1 "$p1" flooder; location Sound S2 "$p2" sound; } \
    | crlf > "$home/DODuveda.ini"
  set +e
  VERUZUDIVE_HOME="$home" /usr/bin/time -f '%M' -o "$work/peak" "$program" A > /dev/null 2>&1
  set -e
  peak=$(tail -1 "$work/peak")
  stored=$(find "$home/data/sound" -name 'DF*' | wc -l)
  echo "run $run: peak $((peak / 1024)) MB ($peak kB), sound location stored $stored files"
  peaks+=("$peak")
done
sorted=($(printf '%s\n' "${peaks[@]}" | sort -n))
n=${#sorted[@]}
echo "peak resident memory over $n runs (flood of $bytes): min $((sorted[0] / 1024)) MB," \
  "median $((sorted[n / 2] / 1024)) MB, max $((sorted[n - 1] / 1024)) MB"
