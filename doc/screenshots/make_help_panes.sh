#!/usr/bin/env bash
# Pictures of every help pane of the real program under Xvfb, one a pane:
#   help_<calculator>.png  each calculator's window with its pane, opened by "Neu"
#   help_converter.png     the currency converter with its page
#   help_online.png        "Online Ressourcen"
#   help_welcome.png       "Kurzanleitung"
# Usage: doc/screenshots/make_help_panes.sh [PATH/TO/fa3 [OUTPUT_DIR]]
#        (default build/desktop/fa3 and this folder)
# Needs xvfb-run, xdotool and ImageMagick's import and convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "${1:-$here/../../build/desktop/fa3}")
out=$(realpath "${2:-$here}")

source "$here/../../tests/desktop/xvfb_session.sh"
XVFB_TOOLS="import convert" xvfb_enter 1400x900 1 "$here/make_help_panes.sh" "$fa3" "$out"
export LANG=de_DE.UTF-8

# A small picture: the screen in a few colours is enough to judge a page.
shoot() {
  import -window root "$out/$1.full.png"
  convert "$out/$1.full.png" -colors 64 -strip "PNG8:$out/$1.png"
  rm -f "$out/$1.full.png"
}

restart() {
  [ -z "$fa3_pid" ] || { kill "$fa3_pid" 2>/dev/null || true; wait "$fa3_pid" 2>/dev/null || true; }
  rm -rf "$work"
  xvfb_start_fa3 "$fa3"
  focus '^Finaro 3\.1 mit'
}

# The entries of "Neu" in their order.
calculators=(annuity credit1 credit2 credit-effective leasing stocks bonds variable savings-bonds savings life converter)
fa3_pid=""
work=$(mktemp -d)
for k in "${!calculators[@]}"; do
  name=${calculators[$k]}
  restart
  xdotool key ctrl+n
  window '^Neu$' >/dev/null
  for _ in $(seq "$k"); do xdotool key Down; done
  xdotool key Return
  sleep 3  # the window and its pane render
  shoot "help_$name"
done

restart
help_menu() { xdotool mousemove 213 8 click 1; sleep 0.5; }  # "?" in the menu bar
help_menu
xdotool mousemove 290 75 click 1  # "Online Ressourcen"
window '^Finaro Online$' >/dev/null
sleep 2
shoot help_online

restart
help_menu
xdotool mousemove 276 53 click 1  # "Kurzanleitung"
window 'Progarmmstart' >/dev/null
sleep 2
shoot help_welcome
echo "wrote the help panes' pictures to $out"
