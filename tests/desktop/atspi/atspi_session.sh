#!/usr/bin/env bash
# The program as a screen reader on Linux meets it: its own X server, a
# window manager (without one, keys reach no window once the first dialog has
# closed), a private session bus with the accessibility bus on it, and a
# pyatspi client that reads the tree and follows focus while xdotool types.
# Usage: atspi_session.sh PATH/TO/fa3 CLIENT.py   (exit 77: skipped, the route is missing)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "$1")
client=$(realpath "$2")
launcher=/usr/libexec/at-spi-bus-launcher

skip() { echo "skipped: $*"; exit 77; }
for tool in Xvfb openbox dbus-launch xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (the AT-SPI route needs it)"
done
[ -x "$launcher" ] || skip "at-spi2-core is not installed ($launcher missing)"
[ -x /usr/bin/python3 ] || skip "/usr/bin/python3 is missing"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -z "${DBUS_SESSION_BUS_PID:-}" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -s "$work/fa3.log" ]; then
    echo "--- output of the program:" >&2
    tail -n 40 "$work/fa3.log" >&2
    for log in openbox bus; do
      [ ! -s "$work/$log.log" ] || { echo "--- $log:" >&2; tail -n 20 "$work/$log.log" >&2; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap "exit 143" TERM INT

# An X server of our own on a display nobody else uses (it picks the number).
Xvfb -displayfd 3 -screen 0 1400x1050x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAILED: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
# The window manager hands the focus on when a dialog closes. Where it cannot
# run, the client does that itself, so the test goes on without it.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for attempt in 1 2; do
  openbox --sm-disable >>"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    wm_up || ! kill -0 "${pids[-1]}" 2>/dev/null && break
    sleep 0.1
  done
  wm_up && break
  echo "openbox did not come up (attempt $attempt):" >&2
  cat "$work/openbox.log" >&2
done
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)

# Settings that say the program has been started before and the tips stay shut.
conf="$XDG_CONFIG_HOME/Finaro/Finaro 3.1.conf"
mkdir -p "$(dirname "$conf")"
printf '[dir]\ninfo=fa wurde schon gestartet\nstart=%s\n\n[Tip]\nStartUp=1\n' "$work" >"$conf"
cd "$work"

export FA3_PROGRAM=$fa3 FA3_LOG=$work/fa3.log
/usr/bin/python3 "$client"
