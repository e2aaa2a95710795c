# Sourced by the scripts that drive the real program under a plain X server
# without a window manager, as a user would with xdotool.
#   xvfb_enter SCREEN MISSING_EXIT SCRIPT ARGS...  runs SCRIPT inside xvfb-run
#       (once; the second time it returns), or exits with MISSING_EXIT when a
#       tool is not installed
#   xvfb_start_fa3 FA3   starts the program in a fresh home whose settings say
#       it has been started before (no first-start dialog) and that the tips are
#       not to open at start; sets work, conf
#   window TITLE   waits up to two minutes for a visible window; prints its id
#   focus TITLE    gives that window the X focus

xvfb_enter() {
  local screen=$1 missing_exit=$2
  shift 2
  [ -z "${FA3_INSIDE_XVFB:-}" ] || return 0
  for tool in xvfb-run xdotool ${XVFB_TOOLS:-}; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit "$missing_exit"; }
  done
  FA3_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}

xvfb_start_fa3() {
  work=$(mktemp -d)
  fa3_pid=""
  trap 'xvfb_stop' EXIT
  export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
  conf="$XDG_CONFIG_HOME/Finaro/Finaro 3.1.conf"
  mkdir -p "$(dirname "$conf")"
  printf '[dir]\ninfo=fa wurde schon gestartet\nstart=%s\n\n[Tip]\nStartUp=1\n' "$work" >"$conf"
  cd "$work"
  "$1" >"$work/fa3.log" 2>&1 &
  fa3_pid=$!
}

# On failure the program's own output says why (a crash, a sanitizer report).
xvfb_stop() {
  local status=$?
  [ -z "$fa3_pid" ] || kill "$fa3_pid" 2>/dev/null || true
  if [ "$status" -ne 0 ] && [ -s "$work/fa3.log" ]; then
    echo "--- output of the program:" >&2
    tail -n 60 "$work/fa3.log" >&2
  fi
  rm -rf "$work"
}

# The sanitizer build, started beside other tests on two cores, can take a
# minute to show its first window.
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

# Qt may replace a window's X window (the help pane draws with OpenGL), so the
# id is looked up each time.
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
