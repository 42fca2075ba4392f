#!/usr/bin/env bash
# Installs the Debian package on this machine, checks what it installed, runs one unattended
# collection with the installed program against the installed simulator as the package's
# own user, and purges the package again, checking that nothing is left behind.
# Usage: scripts/test-package.sh [BUILD_DIR]   (BUILD_DIR as for scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/config-files.sh

skip() { echo "== package test skipped: $*"; exit 0; }
command -v dpkg > /dev/null || skip "dpkg is missing (not a Debian system)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  { command -v sudo > /dev/null && sudo -n true 2> /dev/null; } || skip "not root and sudo is unavailable"
  SUDO="sudo -n"
fi
installed() { dpkg-query -W -f='${Status}' veruzudive 2> /dev/null | grep -q " installed$"; }
installed && skip "veruzudive is installed on this machine already; the test leaves it alone"

echo "== package test: building the package"
deb=$(./scripts/package.sh "$@" | tail -1)
version=$(dpkg-deb -f "$deb" Version)

work=$(mktemp -d)
home=$(mktemp -d)
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2> /dev/null || true; wait "$sim" 2> /dev/null || true; fi
  if installed; then $SUDO dpkg --purge veruzudive > /dev/null 2>&1 || true; fi
  $SUDO rm -rf "$work" "$home"
}
trap cleanup EXIT
fail() { echo "package test FAILED: $*" >&2; exit 1; }

echo "== package test: installing $(basename "$deb")"
if ! $SUDO dpkg -i "$deb" > "$work/dpkg.log" 2>&1; then
  $SUDO apt-get -f install -y -qq >> "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "the package did not install"; }
fi
installed || { cat "$work/dpkg.log"; fail "the package is not installed"; }

got=$(/usr/bin/veruzudive --version) || fail "veruzudive --version failed"
[ "$got" = "veruzudive $version" ] || fail "veruzudive --version said '$got', the package is $version"
/usr/bin/veruzudive --help | grep -q VERUZUDIVE_HOME || fail "veruzudive --help gave no usage"
for f in /usr/bin/loggersim /usr/bin/veruzudive-headless /usr/share/applications/veruzudive.desktop \
  /usr/share/icons/hicolor/64x64/apps/veruzudive.png /usr/share/man/man1/veruzudive.1.gz \
  /usr/share/man/man1/loggersim.1.gz /usr/share/doc/veruzudive/user-guide.md \
  /usr/share/doc/veruzudive/logger-protocol.md /usr/lib/systemd/system/veruzudive.service \
  /usr/share/doc/veruzudive/examples/nginx-veruzudive-status.conf \
  /usr/lib/systemd/system/veruzudive.timer; do
  [ -e "$f" ] || fail "$f was not installed"
done
[ "$(id -gn veruzudive 2> /dev/null)" = dialout ] || fail "no user veruzudive in the group dialout"
[ "$(stat -c %U:%G /var/lib/veruzudive 2> /dev/null)" = veruzudive:dialout ] \
  || fail "/var/lib/veruzudive is missing or not the user's"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate /usr/share/applications/veruzudive.desktop || fail "the desktop file is not valid"
fi
if command -v systemd-analyze > /dev/null; then
  # The units name the man page; without man installed only that check is left out.
  man_check=()
  command -v man > /dev/null || man_check=(--man=no)
  systemd-analyze verify "${man_check[@]}" /usr/lib/systemd/system/veruzudive.service \
    /usr/lib/systemd/system/veruzudive.timer || fail "systemd-analyze verify found fault with the units"
fi

echo "== package test: an unattended collection with the installed programs"
/usr/bin/loggersim --generate "$work/north" --station 101 --sets 2 --days 3 > /dev/null
printf '{"loggers": [{"name": "north", "root": "%s", "password": "1234", "tcp": "127.0.0.1:0"}]}\n' \
  "$work/north" > "$work/sim.json"
/usr/bin/loggersim "$work/sim.json" > "$work/sim.out" 2>&1 &
sim=$!
for _ in $(seq 1 100); do
  grep -q '^serving' "$work/sim.out" && break
  kill -0 "$sim" 2> /dev/null || { cat "$work/sim.out"; fail "the simulator did not start"; }
  sleep 0.1
done
port=$(sed -n 's/^ready north tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.out")
[ -n "$port" ] || { cat "$work/sim.out"; fail "the simulator gave no port"; }

write_settings "$home"
location "North gate" N101 3 "" 127.0.0.1 "$port" 1 north | write_locations "$home"
mkdir -p "$home/data" "$home/backup"
chmod 600 "$home/VERuzudive.ini" "$home/DODuveda.ini"
$SUDO chown -R veruzudive:dialout "$home"

# As a scheduler starts it: the package's user, no display, nothing else in the environment.
as_user=(runuser -u veruzudive -g dialout --)
[ -n "$SUDO" ] && as_user=(sudo -n -u veruzudive -g dialout --)
set +e
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" VERUZUDIVE_HOME="$home" /usr/bin/veruzudive A \
  > "$work/run.out" 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || { cat "$work/run.out"; $SUDO cat "$home/veruzudive.log" 2> /dev/null || true; fail "veruzudive A ended with status $status"; }
fetched=$($SUDO find "$home/data/north" -name 'DF*' -type f | wc -l)
copied=$($SUDO find "$home/backup" -name 'DF*' -type f | wc -l)
{ [ "$fetched" -eq 3 ] && [ "$copied" -eq 3 ]; } || fail "fetched $fetched and backed up $copied data files, not 3"
$SUDO test -s "$home/data/north/ZAZEZADA.N101" || fail "no event file"
echo "   fetched $fetched data files and their backup copies"
kill "$sim"
wait "$sim" 2> /dev/null || true
sim=""

echo "== package test: purging the package"
$SUDO dpkg --purge veruzudive > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "the package did not purge"; }
! installed || fail "the package is still installed"
left=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|/\1|p' | while read -r f; do
  [ -e "$f" ] && echo "$f"; done || true)
[ -z "$left" ] || fail "left behind: $left"
! getent passwd veruzudive > /dev/null || fail "the user veruzudive is left behind"
[ ! -e /var/lib/veruzudive ] || fail "/var/lib/veruzudive is left behind"
echo "== package test passed ($(basename "$deb"))"
