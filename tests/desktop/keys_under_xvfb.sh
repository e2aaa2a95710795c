#!/usr/bin/env bash
# The real program under a plain X server without a window manager, driven by
# xdotool as a user would: Ctrl+N, Enter, focus the main window, Enter. The
# calculation writes its results to the settings store, which we read back.
# Then a second loan: a figure typed over the first, Ctrl+W, and the question
# whether to save must appear.
# Usage: keys_under_xvfb.sh PATH/TO/fa3   (exit 77: skipped, a tool is missing)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "$1")
source "$here/xvfb_session.sh"
xvfb_enter 1280x1024 77 "$here/keys_under_xvfb.sh" "$fa3"

setting() { sed -n "/^\[annudat\]/,/^\[/s/^$1=//p" "$conf"; }

xvfb_start_fa3 "$fa3"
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

focus '^Finaro 3\.1 mit'
xdotool key ctrl+n
window '^Neu$' >/dev/null
xdotool key Return
focus 'Hypothekendarlehen2'
sleep 0.5
xdotool type 300000
focus 'Hypothekendarlehen2'
xdotool key ctrl+w
question=$(window '^Finaro 3\.1$') || { echo "FAILED: Ctrl+W after typing asked nothing" >&2; exit 1; }
xdotool windowfocus --sync "$question" key Escape  # "Abbrechen": the window stays
sleep 0.5
window 'Hypothekendarlehen2' >/dev/null  # still open
echo "passed"
