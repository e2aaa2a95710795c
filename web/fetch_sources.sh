#!/usr/bin/env bash
# Fetches the C libraries the browser build compiles from source (zlib,
# expat, libxlsxwriter) as Debian's source packages, into the folder given
# (default build-web/third_party). The browser build cannot link the system's
# libraries and emscripten's own ports download from elsewhere; Debian's
# sources are the versions the desktop build links. Needs deb-src lines for
# the main suite; adds them (as root or with sudo) when they are missing.
set -euo pipefail
dest="${1:-build-web/third_party}"
mkdir -p "$dest"
dest="$(cd "$dest" && pwd)"
packages=(zlib expat libxlsxwriter)
have_all=1
for p in "${packages[@]}"; do
  compgen -G "$dest/$p-[0-9]*/" >/dev/null || have_all=0
done
[ "$have_all" -eq 0 ] || exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ! grep -rqs '^\(Types: deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/fa3-debian-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${sudo_cmd[@]}" apt-get update -qq
fi
cd "$dest"
apt-get source -qq zlib/bookworm expat/bookworm libxlsxwriter/bookworm 2>&1 | grep -v '^W: Download is performed unsandboxed' || true
for p in "${packages[@]}"; do
  compgen -G "$dest/$p-[0-9]*/" >/dev/null || { echo "fetch_sources: $p not unpacked in $dest" >&2; exit 1; }
done
