#!/usr/bin/env bash
# What the currency converter costs in memory, on the real program under Xvfb:
# resident memory of the program and all its child processes (RSS, and of fa3
# itself) with the main window alone, with the converter open, and after it
# has been closed again; and how many processes there are at each point.
# Usage: bench/converter_memory.sh [PATH/TO/fa3]   (default build/desktop/fa3)
# Needs xvfb-run and xdotool.
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "${1:-$here/../build/desktop/fa3}")

source "$here/../tests/desktop/xvfb_session.sh"
xvfb_enter 1400x900 1 "$here/converter_memory.sh" "$fa3"
export LANG=de_DE.UTF-8

source "$here/process_family.sh"

# "LABEL: N processes, RSS all X MB, fa3 Y MB"
measure() {
  local rss=0 processes=0 p
  for p in $(family "$fa3_pid"); do
    [ -r /proc/"$p"/status ] || continue
    processes=$((processes + 1))
    rss=$((rss + $(awk '/^VmRSS:/ {print $2}' /proc/"$p"/status)))
  done
  local own
  own=$(awk '/^VmRSS:/ {print $2}' /proc/"$fa3_pid"/status)
  printf '%-28s %d processes, RSS all %d MB, fa3 itself %d MB\n' "$1:" "$processes" $((rss / 1024)) $((own / 1024))
}

xvfb_start_fa3 "$fa3"
main=$(window '^Finaro 3\.1')
sleep 3
measure "main window alone"
xdotool windowfocus --sync "$main" key ctrl+n
window '^Neu$' >/dev/null
LC_ALL=C.UTF-8 xdotool type "wä"   # the list finds "Währungsrechner" by its first letters
xdotool key Return
window 'hrungsrechner[0-9]' >/dev/null
sleep 8
measure "converter open"
focus '^Finaro 3\.1' && xdotool key ctrl+F4
sleep 8
measure "converter closed again"
xdotool search --onlyvisible --name 'hrungsrechner[0-9]' >/dev/null && echo "the converter did not close" >&2 && exit 1
exit 0
