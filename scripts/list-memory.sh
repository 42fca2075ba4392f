#!/usr/bin/env bash
# Peak resident memory of `veruzudive A` reading a location list that holds one location with
# a very long name (not called), beside one location that is called (on a port where nothing
# listens, so it fails at once). Runs the name lengths in turn, interleaved, RUNS times each.
#   scripts/list-memory.sh [RUNS] [BYTES...]    RUNS default 5, BYTES default "0 1048576 5242880"
# Prints each run's peak (GNU time's maximum resident set size: the process's VmHWM at its
# end), then min/median/max per name length.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
shift || true
sizes=("${@:-0 1048576 5242880}")
read -r -a sizes <<< "${sizes[*]}"
build="$PWD/${VZ_BUILD_DIR:-build}"  # VZ_BUILD_DIR: another build folder
cmake --build "$build" --target veruzudive veruzudive-headless > /dev/null
program="$build/bin/veruzudive"
work=$(mktemp -d /tmp/vz-list-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT

crlf() { sed 's/$/\r/'; }
location() {  # name code autostart
  printf '\n[Locatie]\nnaam=%s\nlocatiecode=%s\ntelefoonnummer=\nIPnummer=127.0.0.1\nPoortnummer=1\n' "$1" "$2"
  printf 'Comport=1\ntijdsync=No\npaswoord=\nremotedelete=No\nautostart=%s\nverbinding=3\nsubpath=%s\n' "$3" "$2"
  printf 'BackupFolder=\nFile_ext=PTM\nSelecteren=No\nSensorSets=2\nEmail1=\nEmail2=\nEmailState1=0\n'
  printf 'EmailState2=0\nFTPactive=0\nFTPURL=\nFTPUSER=\nFTPPWD=\nFTPDELETE=0\nTIMEOFFSET=0\n'
}

declare -A peaks
for run in $(seq 1 "$runs"); do
  for size in "${sizes[@]}"; do
    home="$work/run$run-$size"
    mkdir -p "$home/data" "$home/backup"
    printf '[VERuzudive Instellingen]\nDATAPATH=%s/data/\nBACKUPDATAPATH=%s/backup/\nDIALNUMBER-PREFIX=\nREPEATCOUNTS=1\nLANGUAGE=UK\nREDIAL=1\nANALYSE=1\nSPEAKERVOL=0\nBLACKLISTRESET=\nSMTPSERVER=\nSMTPID=\nSMTPWW=\nSMTPFROM=\nSMTPSUBJECT=\n' \
      "$home" "$home" | crlf > "$home/VERuzudive.ini"
    long=$(head -c "$size" /dev/zero | tr '\0' 'n')
    { printf '[VERuzudive Phonelist]\n'; location "Long$long" L1 No; location Called C2 Yes; } \
      | crlf > "$home/DODuveda.ini"
    set +e
    VERUZUDIVE_HOME="$home" /usr/bin/time -f '%M' -o "$work/peak" "$program" A > /dev/null 2>&1
    set -e
    peak=$(tail -1 "$work/peak")
    echo "run $run, name of $size bytes: peak $((peak / 1024)) MB ($peak kB)"
    peaks[$size]="${peaks[$size]:-} $peak"
  done
done
for size in "${sizes[@]}"; do
  sorted=($(printf '%s\n' ${peaks[$size]} | sort -n))
  n=${#sorted[@]}
  echo "name of $size bytes, $n runs: min $((sorted[0] / 1024)) MB, median $((sorted[n / 2] / 1024)) MB," \
    "max $((sorted[n - 1] / 1024)) MB (${sorted[0]} to ${sorted[n - 1]} kB)"
done
