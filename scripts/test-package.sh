#!/usr/bin/env bash
# Tries the Debian packages as an administrator would: lintian on both; the headless package
# alone, with one unattended collection against the installed simulator as the service user,
# with the unit's own command line and environment, run after a member of the service's group
# collected in the same folder; the units checked offline; then the window package; a remove
# and reinstall that keeps the timer's state; a purge that keeps collected data; and a purge
# of an empty folder that leaves nothing behind.
# Usage: scripts/test-package.sh [BUILD_DIR [cmake options...]]   (as for scripts/package.sh;
# without BUILD_DIR a Release build in build-package/ with warnings as errors)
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
installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q " installed$"; }
for p in veruzudive veruzudive-headless; do
  installed $p && skip "$p is installed on this machine already; the test leaves it alone"
done
getent passwd veruzudive > /dev/null && skip "the user veruzudive exists already; the test leaves it alone"
[ -e /var/lib/veruzudive ] && skip "/var/lib/veruzudive exists already; the test leaves it alone"
fail() { echo "package test FAILED: $*" >&2; exit 1; }
for tool in lintian systemd-analyze appstreamcli man; do
  command -v $tool > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

echo "== package test: building the packages"
[ $# -eq 0 ] && set -- build-package -DVZ_WERROR=ON
./scripts/package.sh "$@" > "${TMPDIR:-/tmp}/veruzudive-package.out" \
  || { tail -40 "${TMPDIR:-/tmp}/veruzudive-package.out"; fail "the packages were not built"; }
mapfile -t debs < <(tail -2 "${TMPDIR:-/tmp}/veruzudive-package.out")
headless_deb=${debs[0]:-}
window_deb=${debs[1]:-}
{ [ -f "$headless_deb" ] && [ -f "$window_deb" ]; } || fail "the package script named no two packages"
version=$(dpkg-deb -f "$headless_deb" Version)
state=/var/lib/veruzudive
admin=vztestadmin
work=$(mktemp -d)
chmod 755 "$work"
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2> /dev/null || true; wait "$sim" 2> /dev/null || true; fi
  for p in veruzudive veruzudive-headless; do
    if installed $p || dpkg-query -W $p > /dev/null 2>&1; then $SUDO dpkg --purge $p > /dev/null 2>&1 || true; fi
  done
  if getent passwd $admin > /dev/null; then $SUDO userdel $admin > /dev/null 2>&1 || true; fi
  $SUDO rm -rf "$work" "$state"
  if getent passwd veruzudive > /dev/null; then $SUDO userdel veruzudive > /dev/null 2>&1 || true; fi
  if getent group veruzudive > /dev/null; then $SUDO groupdel veruzudive > /dev/null 2>&1 || true; fi
}
trap cleanup EXIT
dpkg_do() {
  $SUDO dpkg "$@" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg $* failed"; }
}

echo "== package test: lintian --pedantic"
# Everything lintian says but its informational notes is a failure.
lintian --pedantic --fail-on error,warning,pedantic "$headless_deb" "$window_deb" > "$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian found fault with the packages"; }
grep -v '^N:' "$work/lintian.log" || true

echo "== package test: installing $(basename "$headless_deb") alone"
dpkg-deb -f "$headless_deb" Depends | grep -qi qt && fail "the headless package depends on Qt"
if ! $SUDO dpkg -i "$headless_deb" > "$work/dpkg.log" 2>&1; then
  $SUDO apt-get -f install -y -qq >> "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "the package did not install"; }
fi
installed veruzudive-headless || { cat "$work/dpkg.log"; fail "the headless package is not installed"; }
installed veruzudive && fail "installing the headless package brought in the window package"

got=$(/usr/bin/veruzudive --version) || fail "veruzudive --version failed"
[ "$got" = "veruzudive $version" ] || fail "veruzudive --version said '$got', the package is $version"
/usr/bin/veruzudive --help | grep -q VERUZUDIVE_HOME || fail "veruzudive --help gave no usage"
[ "$(readlink -f /usr/bin/veruzudive)" = /usr/bin/veruzudive-headless ] \
  || fail "veruzudive is not the headless program with the headless package alone"
ldd /usr/bin/veruzudive-headless | grep -qi qt && fail "the headless program links Qt"
/usr/bin/loggersim --help | grep -q "usage: loggersim" || fail "loggersim --help gave no usage on standard output"
doc=/usr/share/doc/veruzudive-headless
for f in /usr/bin/loggersim /usr/bin/veruzudive-headless /usr/share/man/man1/veruzudive.1.gz \
  /usr/share/man/man1/veruzudive-headless.1.gz /usr/share/man/man1/loggersim.1.gz \
  $doc/README.Debian $doc/copyright $doc/changelog.gz $doc/docs/user-guide.md $doc/docs/logger-protocol.md \
  $doc/examples/README $doc/examples/VERuzudive.ini $doc/examples/DODuveda.ini \
  $doc/examples/nginx-veruzudive-status.conf \
  /usr/lib/systemd/system/veruzudive.service /usr/lib/systemd/system/veruzudive.timer \
  /etc/logrotate.d/veruzudive; do
  [ -e "$f" ] || fail "$f was not installed"
done
# Every relative link of the shipped documents leads to a shipped file.
while IFS= read -r md; do
  for target in $(grep -o '](\([^)#]*\)' "$md" | sed 's/^](//' | grep -v '^[a-z]*:' || true); do
    [ -e "$(dirname "$md")/$target" ] || fail "$md links to $target, which is not installed"
  done
done < <(find $doc -name '*.md')
# Man pages render without warnings and without names broken at the line end.
for page in veruzudive veruzudive-headless loggersim; do
  text=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/$page.1.gz 2> "$work/man.err") \
    || fail "man $page failed"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man $page warned"; }
  ! grep -q -- '‐$' <<< "$text" || fail "man $page hyphenates at the line end"
done

[ "$(id -gn veruzudive 2> /dev/null)" = veruzudive ] || fail "the user veruzudive's group is not veruzudive"
id -Gn veruzudive | grep -qw dialout || fail "the user veruzudive is not in dialout"
[ "$(stat -c %U:%G:%a $state 2> /dev/null)" = veruzudive:veruzudive:2770 ] \
  || fail "$state is not veruzudive:veruzudive with mode 2770: $(stat -c %U:%G:%a $state 2>&1)"

echo "== package test: the units, checked offline"
units=(/usr/lib/systemd/system/veruzudive.service /usr/lib/systemd/system/veruzudive.timer)
systemd-analyze verify "${units[@]}" || fail "systemd-analyze verify found fault with the units"
security=$(systemd-analyze security --offline=true --no-pager "${units[0]}" 2>&1) \
  || { echo "$security"; fail "systemd-analyze security failed"; }
exposure=$(sed -n 's/^→ Overall exposure level for veruzudive.service: \([0-9.]*\).*/\1/p' <<< "$security")
[ -n "$exposure" ] || { echo "$security"; fail "no exposure figure"; }
echo "   exposure of veruzudive.service: $exposure"
awk -v e="$exposure" 'BEGIN { exit !(e <= 4.0) }' || { echo "$security"; fail "exposure $exposure is above 4.0"; }

echo "== package test: unattended collections in $state"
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

# The administrator configures the folder as the README says: a member of the group.
$SUDO useradd --no-create-home --shell /bin/sh --groups veruzudive $admin
write_settings "$work"
sed -i "s|$work/|$state/|g" "$work/VERuzudive.ini"
location "North gate" N101 3 "" 127.0.0.1 "$port" 1 north | write_locations "$work"
$SUDO runuser -u $admin -- sh -c "umask 022; cp '$work/VERuzudive.ini' '$work/DODuveda.ini' $state/ &&
  chmod 640 $state/VERuzudive.ini $state/DODuveda.ini"

unit_value() { sed -n "s/^$1=//p" "${units[0]}"; }
read -r -a exec_start <<< "$(unit_value ExecStart)"
mapfile -t unit_env < <(unit_value Environment)
run_as() {  # run_as USER UMASK: the unit's command line with the unit's environment
  local user=$1 mask=$2 status=0
  $SUDO runuser -u "$user" -- sh -c 'umask "$0"; exec "$@"' "$mask" \
    env -i PATH=/usr/bin:/bin "${unit_env[@]}" "${exec_start[@]}" > "$work/run.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/run.out"; $SUDO cat $state/veruzudive.log 2> /dev/null || true;
    fail "${exec_start[*]} as $user ended with status $status"; }
}
# First the administrator with a private umask, then the service user as systemd starts it:
# the service must be able to write what the administrator's run made.
run_as $admin 077
run_as veruzudive "$(unit_value UMask)"
fetched=$($SUDO find $state/data/north -name 'DF*' -type f | wc -l)
copied=$($SUDO find $state/backup -name 'DF*' -type f | wc -l)
{ [ "$fetched" -eq 3 ] && [ "$copied" -eq 3 ]; } || fail "fetched $fetched and backed up $copied data files, not 3"
$SUDO test -s $state/data/north/ZAZEZADA.N101 || fail "no event file"
[ "$($SUDO find $state/data/SesLog -name 'SL*.LOG' | wc -l)" -eq 2 ] || fail "not two session logs"
$SUDO test -s $state/history.sqlite || fail "no collection history"
# Everything made there belongs to the group and is writable by it; nothing is open to others
# (the administrator's umask kept it from them).
wrong=$($SUDO find $state -mindepth 1 \( ! -group veruzudive -o ! -perm -g+r -o -perm /o+rwx \) -printf '%p %g %m\n')
[ -z "$wrong" ] || fail "not the group's, or open to others: $wrong"
wrong=$($SUDO find $state -mindepth 1 ! -name '*.ini' ! -perm -g+w -printf '%p %m\n')
[ -z "$wrong" ] || fail "not writable by the group: $wrong"
wrong=$($SUDO find $state -mindepth 1 -type d ! -perm -g+s -printf '%p %m\n')
[ -z "$wrong" ] || fail "folders without the set-group-id bit: $wrong"
$SUDO runuser -u $admin -- /usr/bin/veruzudive --home $state --status > "$work/status.out" 2>&1 \
  || { cat "$work/status.out"; fail "veruzudive --home $state --status failed for the group member"; }
grep -q "North gate" "$work/status.out" || { cat "$work/status.out"; fail "the status names no location"; }
echo "   fetched $fetched data files and their backup copies, as $admin and as veruzudive"
kill "$sim"
wait "$sim" 2> /dev/null || true
sim=""

echo "== package test: adding $(basename "$window_deb")"
dpkg_do -i "$window_deb"
[ "$(readlink -f /usr/bin/veruzudive)" = /usr/lib/veruzudive/veruzudive ] || fail "veruzudive is not the window program"
got=$(/usr/bin/veruzudive --version) || fail "veruzudive --version failed"
[ "$got" = "veruzudive $version" ] || fail "the window program's version is '$got'"
[ -x /usr/lib/veruzudive/veruzudive-headless ] || fail "the window program has no headless program beside it"
for size in 48x48 64x64 128x128 256x256; do
  [ -e /usr/share/icons/hicolor/$size/apps/veruzudive.png ] || fail "no $size icon"
done
[ -e /usr/share/icons/hicolor/scalable/apps/veruzudive.svg ] || fail "no scalable icon"
appstreamcli validate --no-net /usr/share/metainfo/*veruzudive*.metainfo.xml > "$work/as.log" 2>&1 \
  || { cat "$work/as.log"; fail "the AppStream metainfo is not valid"; }
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate /usr/share/applications/veruzudive.desktop || fail "the desktop file is not valid"
fi

echo "== package test: remove, reinstall, purge"
timer_link=/etc/systemd/system/timers.target.wants/veruzudive.timer
timer_kept=""
if $SUDO systemctl enable veruzudive.timer > /dev/null 2>&1 && [ -L $timer_link ]; then timer_kept=yes; fi
dpkg_do -r veruzudive veruzudive-headless
[ ! -e /usr/bin/veruzudive ] || fail "/usr/bin/veruzudive is left after the remove"
$SUDO test -s $state/data/north/ZAZEZADA.N101 || fail "the remove took collected data"
dpkg_do -i "$headless_deb"
if [ -n "$timer_kept" ]; then
  [ -L $timer_link ] || fail "the timer is no longer enabled after a remove and a reinstall"
  echo "   the timer stayed enabled across the remove and the reinstall"
else
  echo "   systemctl cannot enable units here; the timer's state was not tried"
fi
dpkg_do --purge veruzudive-headless
installed veruzudive-headless && fail "the headless package is still installed"
[ ! -e $timer_link ] || fail "the purge left the timer enabled"
$SUDO test -s $state/data/north/ZAZEZADA.N101 || fail "the purge took collected data"
getent passwd veruzudive > /dev/null || fail "the purge removed the user of the kept data"

# Without data the purge leaves nothing behind.
$SUDO find $state -mindepth 1 -delete
dpkg_do -i "$headless_deb"
dpkg_do --purge veruzudive-headless
for deb in "$headless_deb" "$window_deb"; do
  left=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|/\1|p' | while read -r f; do
    [ -e "$f" ] && echo "$f"; done || true)
  [ -z "$left" ] || fail "left behind: $left"
done
[ ! -e /usr/bin/veruzudive ] || fail "/usr/bin/veruzudive is left behind"
! getent passwd veruzudive > /dev/null || fail "the user veruzudive is left behind"
! getent group veruzudive > /dev/null || fail "the group veruzudive is left behind"
[ ! -e $state ] || fail "$state is left behind"
echo "== package test passed ($(basename "$headless_deb"), $(basename "$window_deb"), exposure $exposure)"
