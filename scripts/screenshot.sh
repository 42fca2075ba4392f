#!/usr/bin/env bash
# PNGs of the main window under Xvfb, on the demo folder (./scripts/demo.sh makes it):
#   main-window.png      a normal start: the locations ticked by "Select"
#   service-run.png      a service run (/A /S) against the logger simulator, in progress
#   service-run-end.png  the same run a little later
#   overview.png         the Overview page after those runs, the first location chosen
#   general-result.png   the General page after a window run where East failed and North and
#                        South were served, in a window made larger than its default size
#   file-viewer.png      the file viewer on one of North's count files: its text and its chart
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
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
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

  # A run from the window while the modem line of East rings at a number no logger answers:
  # North and South are served, East fails with a message that OK closes.
  kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true
  sed "s/\"phone\": \"0612345678\"/\"phone\": \"0600000000\"/" "$VZ_DEMO/run/loggersim.json" \
    > "$VZ_DEMO/run/loggersim-east-away.json"
  "$VZ_LOGGERSIM" "$VZ_DEMO/run/loggersim-east-away.json" > "$VZ_DEMO/run/screenshot-sim.out" 2>&1 & sim=$!
  trap "kill $sim 2>/dev/null || true" EXIT
  for _ in $(seq 1 100); do grep -q "^serving" "$VZ_DEMO/run/screenshot-sim.out" && break; sleep 0.1; done
  "$VZ_PROGRAM" & app=$!
  sleep 4
  win=$(xdotool search --sync --onlyvisible --name "^VERuzudive" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 582)) $((Y + 515)) click 1 mousemove 0 0
  for _ in $(seq 1 240); do
    [ "$(xdotool search --onlyvisible --name "^VERuzudive" | wc -l)" -ge 2 ] && break
    sleep 0.5
  done
  xdotool key Return
  sleep 3
  # The window made larger than its default size: its lists grow with it.
  xdotool windowsize "$win" 1000 700
  sleep 1
  grab general-result

  # The files of North, and a double click on the second for the file viewer.
  xdotool mousemove $((X + 72)) $((Y + 468 + 168)) click 1
  sleep 1
  xdotool mousemove $((X + 60)) $((Y + 273 + 84)) click --repeat 2 --delay 80 1 mousemove 0 0
  viewer=$(timeout 30 xdotool search --sync --onlyvisible --name "^View file" | head -1)
  sleep 2
  import -window "$viewer" "$VZ_OUT/file-viewer.png"
  echo "$VZ_OUT/file-viewer.png"
  xdotool key Escape
  kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true
'
