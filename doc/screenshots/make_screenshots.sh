#!/usr/bin/env bash
# Remakes the README's screenshots from the real program under Xvfb:
#   annuity.png     the annuity loan after "Berechnung", with its help pane
#   statistics.png  the loan's statistics window with its chart
# Usage: doc/screenshots/make_screenshots.sh [PATH/TO/fa3]   (default build/desktop/fa3)
# Needs xvfb-run, xdotool and ImageMagick's import.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "${1:-$here/../../build/desktop/fa3}")

if [ "${2:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1180x620x24" "$0" "$fa3" --inside
fi

work=$(mktemp -d)
fa3_pid=""
cleanup() {
  [ -z "$fa3_pid" ] || kill "$fa3_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
conf="$XDG_CONFIG_HOME/Finaro/Finaro 3.1.conf"
mkdir -p "$(dirname "$conf")"
# Not the first start, so no first-start dialog; the first-run loan figures.
printf '[dir]\ninfo=fa wurde schon gestartet\nstart=%s\n' "$work" >"$conf"

window() {
  local id=""
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "no window '$1' appeared" >&2
  return 1
}
# Qt may replace a window's X window (the help pane draws with OpenGL): look it up each time.
focus() {
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$(window "$1")" 2>/dev/null && return 0
    sleep 0.3
  done
  echo "could not focus '$1'" >&2
  return 1
}

cd "$work"
"$fa3" >"$work/fa3.log" 2>&1 &
fa3_pid=$!
focus '^Finaro 3\.1 mit'
xdotool key ctrl+n
window '^Neu$' >/dev/null
xdotool key Return # the annuity loan, first in the list
focus 'Hypothekendarlehen1'
sleep 1
xdotool key Return # "Berechnung"
sleep 4            # the help pane renders
import -window root "$here/annuity.png"

# "Statistik ansehen": twenty tab stops after the first input (the other inputs, the
# results, notes, the "?" buttons, "Berechnung", "Zahlungsverlauf ansehen").
xdotool key --delay 30 $(printf 'Tab %.0s' $(seq 20)) space
stats=$(window '^Statistik$')
sleep 1
import -window "$stats" "$here/statistics.png"
echo "wrote $here/annuity.png and $here/statistics.png"
