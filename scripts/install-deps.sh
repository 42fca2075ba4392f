#!/usr/bin/env bash
# Installs every Debian package the project needs, on Debian 12 (bookworm), the release
# these names are made for. Quick when all are present: apt-get update only runs when
# something is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev
  libasio-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-apps xdotool imagemagick socat poppler-utils
  python3 python3-aiosmtpd python3-pyftpdlib vsftpd openssl openssh-server openssh-client libpam-wrapper libssl-dev
  chromium prometheus
  libmemcached11 libmemcachedutil2 libhiredis0.14 libpcre2-posix3
  dpkg-dev file desktop-file-utils
  lintian man-db systemd appstream
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# proftpd, the upload tests' second FTP server, conflicts as a package with vsftpd (Debian
# allows one installed FTP server): its packages are unpacked, not installed, into a folder
# of their own, from where the tests start it. The libraries it needs are in PACKAGES.
PROFTPD_DIR=/usr/local/lib/veruzudive-test/proftpd
unpack_proftpd() {
  [ -x "$PROFTPD_DIR/usr/sbin/proftpd" ] && [ -f "$PROFTPD_DIR/usr/lib/proftpd/mod_tls.so" ] && return 0
  local tmp
  tmp=$(mktemp -d)
  chmod 755 "$tmp"
  if ! (cd "$tmp" && apt-get download -qq proftpd-core proftpd-mod-crypto 2> /dev/null); then
    echo "install-deps: proftpd could not be fetched; the upload tests that use it will be skipped" >&2
    rm -rf "$tmp"
    return 0
  fi
  $SUDO mkdir -p "$PROFTPD_DIR"
  for deb in "$tmp"/*.deb; do $SUDO dpkg-deb -x "$deb" "$PROFTPD_DIR"; done
  rm -rf "$tmp"
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  unpack_proftpd
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
unknown=()
for p in "${missing[@]}"; do
  apt-cache show "$p" > /dev/null 2>&1 || unknown+=("$p")
done
if [ ${#unknown[@]} -gt 0 ]; then
  . /etc/os-release 2> /dev/null || true
  echo "install-deps: apt does not know ${unknown[*]} on ${PRETTY_NAME:-this system};" \
    "this script names the packages of Debian 12 (bookworm)." >&2
  exit 1
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The tests start vsftpd themselves; the system-wide FTP service the package enables is
# not wanted on a build machine.
if [[ " ${missing[*]} " == *" vsftpd "* ]] && command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  $SUDO systemctl disable --now vsftpd >/dev/null 2>&1 || true
fi
# prometheus is here for its promtool only; its server is not wanted running either.
if [[ " ${missing[*]} " == *" prometheus "* ]] && command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  $SUDO systemctl disable --now prometheus >/dev/null 2>&1 || true
fi
# Likewise the SSH server: the SFTP tests start sshd with a configuration of their own.
if [[ " ${missing[*]} " == *" openssh-server "* ]] && command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  $SUDO systemctl disable --now ssh >/dev/null 2>&1 || true
fi

unpack_proftpd
