#!/usr/bin/env bash
# Remakes the README's screenshots from the real program under Xvfb:
#   annuity.png     the annuity loan after "Berechnung", with its help pane
#   schedule.png    the loan's payment schedule with its charts
#   statistics.png  the loan's statistics window with its chart
# Usage: doc/screenshots/make_screenshots.sh [PATH/TO/fa3]   (default build/desktop/fa3)
# Needs xvfb-run, xdotool and ImageMagick's import.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "${1:-$here/../../build/desktop/fa3}")

source "$here/../../tests/desktop/xvfb_session.sh"
XVFB_TOOLS=import xvfb_enter 1180x620 1 "$here/make_screenshots.sh" "$fa3"
export LANG=de_DE.UTF-8
xvfb_start_fa3 "$fa3"
focus '^Finaro 3\.1 mit'
xdotool key ctrl+n
window '^Neu$' >/dev/null
xdotool key Return # the annuity loan, first in the list
focus 'Hypothekendarlehen1'
sleep 1
xdotool key Return # "Berechnung"
sleep 4            # the help pane renders
import -window root "$here/annuity.png"

# "Zahlungsverlauf ansehen": nineteen tab stops after the first input (the other
# inputs each with its "?", the results, notes and their "?", "Berechnung").
xdotool key --delay 30 $(printf 'Tab %.0s' $(seq 19)) space
schedule=$(window '^Zahlungsverlauf')
sleep 1
import -window "$schedule" "$here/schedule.png"
xdotool key Escape
sleep 1

# "Statistik ansehen", the next button.
focus 'Hypothekendarlehen1'
xdotool key Tab space
stats=$(window '^Statistik$')
sleep 1
import -window "$stats" "$here/statistics.png"
echo "wrote $here/annuity.png, $here/schedule.png and $here/statistics.png"
