#!/usr/bin/env bash
# The real program under a plain X server without a window manager, driven by
# xdotool as a user would: Ctrl+N, Enter, focus the main window, Enter. The
# calculation writes its results to the settings store, which we read back.
# Usage: keys_under_xvfb.sh PATH/TO/fa3   (exit 77: skipped, a tool is missing)
set -euo pipefail
fa3=$(realpath "$1")

if [ "${2:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$fa3" --inside
fi

work=$(mktemp -d)
fa3_pid=""
cleanup() {
  [ -z "$fa3_pid" ] || kill "$fa3_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
conf="$XDG_CONFIG_HOME/Finaro/Finaro 3.1.conf"
mkdir -p "$(dirname "$conf")"
# Not the first start: no first-start dialog.
printf '[dir]\ninfo=fa wurde schon gestartet\nstart=%s\n' "$work" >"$conf"

# Waits up to two minutes for a window whose title matches; prints its id. The
# sanitizer build, started beside other tests on two cores, can take a minute
# to show its first window.
window() {
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "no window '$1' appeared" >&2
  return 1
}
# Gives a window the X focus. Qt may replace a window's X window (the help pane
# needs one that can draw with OpenGL), so the id is looked up each time.
focus() {
  local id
  for _ in $(seq 20); do
    id=$(window "$1") || return 1
    xdotool windowfocus --sync "$id" 2>/dev/null && return 0
    sleep 0.3
  done
  echo "could not focus '$1'" >&2
  return 1
}
setting() { sed -n "/^\[annudat\]/,/^\[/s/^$1=//p" "$conf"; }

cd "$work"
"$fa3" >"$work/fa3.log" 2>&1 &
fa3_pid=$!
focus '^Finaro 3\.1 mit'
xdotool key ctrl+n
window '^Neu$' >/dev/null
xdotool key Return
focus 'Hypothekendarlehen1'
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
  [ -n "$(setting restschuld)" ] && break
  sleep 0.2
done
rate=$(setting rate) rest=$(setting restschuld) eff=$(setting ezins)
echo "rate=$rate restschuld=$rest ezins=$eff"
if [[ "$rate" != 1510.4* || "$rest" != 184426.27 || "$eff" != 7.01 ]]; then
  echo "FAILED: the loan was not calculated as expected" >&2
  cat "$work/fa3.log" >&2
  exit 1
fi
echo "passed"
