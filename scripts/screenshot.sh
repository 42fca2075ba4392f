#!/usr/bin/env bash
# PNGs of the main window under Xvfb, on the demo folder (./scripts/demo.sh makes it):
#   main-window.png      a normal start: the locations ticked by "Select"
#   service-run.png      a service run (/A /S) against the logger simulator, in progress
#   service-run-end.png  the same run a little later
#   overview.png         the Overview page after those runs, the first location chosen
# Usage: scripts/screenshot.sh [OUTPUT_FOLDER]   (default: ./screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/${VZ_BUILD_DIR:-build}"
demo="$root/demo"
out="$(mkdir -p "${1:-$root/screenshots}" && cd "${1:-$root/screenshots}" && pwd)"

if [ ! -f "$demo/run/loggersim.json" ] || [ ! -x "$build/bin/veruzudive" ]; then
  ./scripts/demo.sh
fi

export VZ_PROGRAM="$build/bin/veruzudive" VZ_LOGGERSIM="$build/bin/loggersim" VZ_DEMO="$demo" VZ_OUT="$out"
export DBUS_SESSION_BUS_ADDRESS=disabled:
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  export VERUZUDIVE_HOME="$VZ_DEMO" VERUZUDIVE_COM2="$VZ_DEMO/run/com2" VERUZUDIVE_COM3="$VZ_DEMO/run/com3"
  unset QT_QPA_PLATFORM

  grab() {  # name: the screen, trimmed to the window
    import -window root "$VZ_OUT/$1-screen.png"
    /usr/bin/convert "$VZ_OUT/$1-screen.png" -trim +repage "$VZ_OUT/$1.png"
    rm -f "$VZ_OUT/$1-screen.png"
    echo "$VZ_OUT/$1.png"
  }

  "$VZ_PROGRAM" & app=$!
  sleep 4
  grab main-window
  kill "$app"; wait "$app" 2>/dev/null || true

  "$VZ_LOGGERSIM" "$VZ_DEMO/run/loggersim.json" > "$VZ_DEMO/run/screenshot-sim.out" 2>&1 & sim=$!
  trap "kill $sim 2>/dev/null || true" EXIT
  for _ in $(seq 1 100); do grep -q "^serving" "$VZ_DEMO/run/screenshot-sim.out" && break; sleep 0.1; done
  "$VZ_PROGRAM" /A /S & app=$!
  sleep 5
  grab service-run
  sleep 5
  grab service-run-end
  kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true

  # The Overview is the third tab of the page bar (the Service page is hidden); then the
  # first row is chosen for its chart.
  "$VZ_PROGRAM" & app=$!
  sleep 4
  win=$(xdotool search --sync --onlyvisible --name "^VERuzudive" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 240)) $((Y + 42)) click 1 sleep 1
  xdotool mousemove $((X + 120)) $((Y + 88)) click 1
  sleep 2
  grab overview
  kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true
'
