#!/usr/bin/env bash
# A collection run against the logger simulator, unattended, without a display:
#   north  over TCP/IP
#   south  on a direct serial line (a pseudo-terminal), one of its channels dead
#   east   through a GSM modem (a pseudo-terminal)
# Builds what is needed, prepares ./demo/, runs `veruzudive A` on it and shows what came in.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/config-files.sh
root="$PWD"
build="$root/${VZ_BUILD_DIR:-build}"  # VZ_BUILD_DIR: another build folder
demo="$root/demo"

say() { printf '\n== %s\n' "$*"; }

say "packages and build"
./scripts/install-deps.sh
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" --target veruzudive veruzudive-headless loggersim
program="$build/bin/veruzudive"
loggersim="$build/bin/loggersim"

say "demo folder $demo"
rm -rf "$demo"
mkdir -p "$demo/data" "$demo/backup" "$demo/loggers" "$demo/run"

# Three days of counts for each logger; south has a counting channel that stayed at zero.
"$loggersim" --generate "$demo/loggers/north" --station 101 --sets 2 --days 3 > /dev/null
"$loggersim" --generate "$demo/loggers/south" --station 102 --sets 2 --days 3 --zero-channels 3 > /dev/null
"$loggersim" --generate "$demo/loggers/east" --station 103 --sets 2 --days 2 > /dev/null

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$demo/run/loggersim.json" <<JSON
{
  "journal": "$demo/run/journal.jsonl",
  "modems": [{"path": "$demo/run/com3", "dial_ms": 300}],
  "loggers": [
    {"name": "north", "root": "$demo/loggers/north", "password": "1234", "tcp": "127.0.0.1:$port"},
    {"name": "south", "root": "$demo/loggers/south", "password": "1234", "serial": "$demo/run/com2"},
    {"name": "east", "root": "$demo/loggers/east", "password": "1234", "phone": "0612345678"}
  ]
}
JSON

write_settings "$demo" "VERuzudive demo"
{
  location "North gate" N101 3 "" 127.0.0.1 "$port" 1 north
  location "South bridge" S102 1 "" "" "" 2 south
  location "East road" E103 2 0612345678 "" "" 3 east
} | write_locations "$demo"
chmod 600 "$demo/VERuzudive.ini" "$demo/DODuveda.ini"

say "logger simulator"
"$loggersim" "$demo/run/loggersim.json" > "$demo/run/loggersim.out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q '^serving' "$demo/run/loggersim.out" && break
  kill -0 "$sim" 2>/dev/null || { cat "$demo/run/loggersim.out"; exit 1; }
  sleep 0.1
done
grep -q '^serving' "$demo/run/loggersim.out" || { echo "the simulator did not start"; exit 1; }
sed 's/^/  /' "$demo/run/loggersim.out"

say "VERUZUDIVE_HOME=demo veruzudive A"
export VERUZUDIVE_COM2="$demo/run/com2"
export VERUZUDIVE_COM3="$demo/run/com3"
start=$(date +%s)
set +e
VERUZUDIVE_HOME="$demo" "$program" A
status=$?
set -e
echo "exit status $status after $(( $(date +%s) - start )) s"

say "what came in"
for sub in north south east; do
  echo "$sub:"
  ( cd "$demo/data" && find "$sub" -type f -printf '  data/%p  %s bytes\n' 2>/dev/null | sort ) || true
done
echo "backup copies:"
( cd "$demo/backup" && find . -type f -printf '  backup/%P\n' | sort ) || true
echo "event files (connection log per location):"
( cd "$demo/data" && find . -type f -name 'ZAZEZADA.*' -printf '  data/%P\n' | sort ) || true
echo "session log:"
( cd "$demo/data" && find . -path '*SesLog*' -type f -printf '  data/%P\n' | sort ) || true
if [ -s "$demo/veruzudive.log" ]; then
  echo "error log (demo/veruzudive.log):"
  sed 's/\r$//; s/^/  /' "$demo/veruzudive.log"
fi
for sl in "$demo"/data/SesLog/*.LOG; do
  [ -f "$sl" ] || continue
  echo "the session log ($(basename "$sl")): 1 = file in order, 2 = alarm (here: south's dead channel 3)"
  sed 's/\r$//; s/^/  /' "$sl"
done
if ev=$(find "$demo/data" -type f -name 'ZAZEZADA.S102' | head -1) && [ -n "$ev" ]; then
  echo "the south location's connection log:"
  sed 's/\r$//; s/^/  /' "$ev" | head -40
fi

say "the window on the same folder"
echo "  $build/bin/loggersim $demo/run/loggersim.json &"
echo "  VERUZUDIVE_HOME=$demo VERUZUDIVE_COM2=$demo/run/com2 VERUZUDIVE_COM3=$demo/run/com3 $program"
echo "(the first line starts the loggers again; without it the window shows what was fetched)"
exit "$status"
