#!/usr/bin/env bash
# What a user pays for the desktop program, measured on the real program under Xvfb:
#   - the time from the start to the visible main window (a plain start) and to
#     the visible calculator window (a start with an annuity file), the two
#     starts taken alternately, ROUNDS times each; median and all values
#   - with one annuity window open: resident memory of the program and all its
#     child processes together (RSS and PSS)
# Usage: bench/desktop_start.sh [PATH/TO/fa3 [ROUNDS]]   (default build/desktop/fa3, 7)
# Needs xvfb-run and xdotool.
set -euo pipefail
shopt -s inherit_errexit  # a start that shows no window fails the run, not one figure
here=$(cd "$(dirname "$0")" && pwd)
fa3=$(realpath "${1:-$here/../build/desktop/fa3}")
rounds=${2:-7}

source "$here/../tests/desktop/xvfb_session.sh"
xvfb_enter 1400x900 1 "$here/desktop_start.sh" "$fa3" "$rounds"
export LANG=de_DE.UTF-8

# A fresh home for every start, whose settings say the program has run before.
fresh_home() {
  work=$(mktemp -d)
  export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
  local conf="$XDG_CONFIG_HOME/Finaro/Finaro 3.1.conf"
  mkdir -p "$(dirname "$conf")"
  printf '[dir]\ninfo=fa wurde schon gestartet\nstart=%s\n' "$work" >"$conf"
  printf '\0\0\0\0\0\0\0' >"$work/bench.anu"  # an annuity loan as a new window saves it
}

now() { date +%s.%N; }

# Waits (polling finely) for a visible window whose title matches; fails after a minute.
wait_window() {
  local end=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.01
  done
  echo "no window '$1' appeared" >&2
  return 1
}

pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  pid=""
  [ -z "${work:-}" ] || rm -rf "$work"
}
trap stop EXIT

# Seconds from the start of the program to its window with TITLE; ARGS go to the program.
time_start() {
  local title=$1
  shift
  fresh_home
  cd "$work"
  local t0
  t0=$(now)
  "$fa3" "$@" >"$work/fa3.log" 2>&1 &
  pid=$!
  wait_window "$title"
  local t1
  t1=$(now)
  stop
  LC_ALL=C awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}

source "$here/process_family.sh"

median() { LC_ALL=C sort -n | LC_ALL=C awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

main_title='^Finaro 3\.1 mit'
file_title='bench\.anu'

# One start of each kind first, so the system's caches are warm for both.
time_start "$main_title" >/dev/null
time_start "$file_title" bench.anu >/dev/null
plain=()
with_file=()
for _ in $(seq "$rounds"); do
  plain+=("$(time_start "$main_title")")
  with_file+=("$(time_start "$file_title" bench.anu)")
done
plain_median=$(printf '%s\n' "${plain[@]}" | median)
file_median=$(printf '%s\n' "${with_file[@]}" | median)

# Memory with one annuity window open, after its help pane has settled.
fresh_home
cd "$work"
"$fa3" bench.anu >"$work/fa3.log" 2>&1 &
pid=$!
wait_window "$file_title"
sleep 5
rss=0
pss=0
processes=0
for p in $(family "$pid"); do
  [ -r /proc/"$p"/smaps_rollup ] || continue
  processes=$((processes + 1))
  rss=$((rss + $(awk '/^Rss:/ {print $2}' /proc/"$p"/smaps_rollup)))
  pss=$((pss + $(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup)))
done
own_rss=$(awk '/^Rss:/ {print $2}' /proc/"$pid"/smaps_rollup)
stop

echo "start to main window (plain):        median $plain_median s   (${plain[*]})"
echo "start to annuity window (with file): median $file_median s   (${with_file[*]})"
echo "ratio with file / plain:             $(LC_ALL=C awk -v a="$plain_median" -v b="$file_median" 'BEGIN {printf "%.2f", b / a}')"
echo "one annuity window open:             $processes processes"
echo "  resident, all processes:           RSS $((rss / 1024)) MB, PSS $((pss / 1024)) MB"
echo "  resident, fa3 itself:              RSS $((own_rss / 1024)) MB"
