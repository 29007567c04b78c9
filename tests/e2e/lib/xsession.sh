# Shared by the end-to-end scripts: a private Xvfb display, the program
# started on it, real X input through xdotool, and cleanup on every path.
# Source it with the program's path in $1; it sets prog, work and DISPLAY.

prog="$(realpath "$1")"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
failures=0

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && cat "$work/app.log" >&2
  exit 1
}

# -noreset: by default the server resets whenever its last client leaves, and
# a client whose connection is still being set up at that moment is dropped
# ("could not connect to display"). Every xdotool call is such a last client,
# so without it a program or tool started just as one ends fails at random,
# the more often the busier the machine.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"
# The server writes its number once it listens; one answer confirms that this
# display is ours and up before anything is started on it.
xvfb_answers=""
for _ in $(seq 50); do
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb on $DISPLAY ended: $(cat "$work/xvfb.log")"
  xdpyinfo >/dev/null 2>&1 && { xvfb_answers=1; break; }
  sleep 0.1
done
[ -n "$xvfb_answers" ] || die "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# start_program DIR: runs the program with DIR as its working directory and
# sets main_wid, win_x and win_y once its window is shown, waiting for it
# start_tenths tenths of a second (default 100).
start_program() {
  (cd "$1" && exec "$prog") >"$work/app.log" 2>&1 &
  app_pid=$!
  main_wid=""
  for _ in $(seq "${start_tenths:-100}"); do
    main_wid="$(xdotool search --onlyvisible --name "vett data" 2>/dev/null | head -n1)"
    [ -n "$main_wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || die "the program ended at start"
    sleep 0.1
  done
  [ -n "$main_wid" ] || die "the main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$main_wid")"
  win_x=$X
  win_y=$Y
  xdotool windowfocus --sync "$main_wid" 2>/dev/null || xdotool windowfocus "$main_wid"
}

# start_loaded BYTES: writes BYTES (printf format) as the data file of a
# fresh directory, starts the program there and clicks Load; sets grid_x and
# grid_y to the grid's top left on the screen (it lies at (16, 80) in the
# window; its frame is a few pixels wide). Column 0 left empty keeps the
# default width of 128 pixels, so column 1 starts at grid_x + 128.
start_loaded() {
  data="$work/data"
  mkdir -p "$data"
  # shellcheck disable=SC2059
  printf "$1" >"$data/TestDataPRX448.txt"
  start_program "$data"
  grid_x=$((win_x + 16))
  grid_y=$((win_y + 80))
  click_load
  wait_for_box 5 && die "Load showed a box"
}

# click LEFT TOP WIDTH HEIGHT: a real click in the middle of a control.
click() {
  xdotool mousemove --sync $((win_x + $1 + $3 / 2)) $((win_y + $2 + $4 / 2)) click 1
}
click_load() { click 16 16 75 25; }
click_save() { click 96 16 136 25; }
click_link() { click 16 48 395 25; }
click_quit() { click 635 16 75 25; }

# wait_for_box [TENTHS]: sets box_wid to the visible window captioned exactly
# PRX448, waiting up to TENTHS tenths of a second (default 100).
wait_for_box() {
  box_wid=""
  for _ in $(seq "${1:-100}"); do
    box_wid="$(xdotool search --onlyvisible --name '^PRX448$' 2>/dev/null | head -n1)"
    [ -n "$box_wid" ] && return 0
    sleep 0.1
  done
  return 1
}

# key_to_box KEY: focuses the open box and types KEY there.
key_to_box() {
  xdotool windowfocus --sync "$box_wid" 2>/dev/null || xdotool windowfocus "$box_wid"
  sleep 0.2
  xdotool key "$1"
}

box_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^PRX448$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_exit [TENTHS]: waits up to TENTHS tenths of a second (default 100)
# for the program to end; sets exit_code (or "running").
wait_for_exit() {
  exit_code=running
  for _ in $(seq "${1:-100}"); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      exit_code=$?
      app_pid=""
      return 0
    fi
    sleep 0.1
  done
}

# red_pixels: how many pixels of the main window show a bad cell's red
# (#FF0000); "no screenshot" when the window cannot be captured.
red_pixels() {
  import -window "$main_wid" "$work/shot.png" 2>"$work/import.log" || { echo "no screenshot"; return; }
  convert "$work/shot.png" -depth 8 txt:- | grep -ci '#FF0000 '
}

# load_shows_bad_cells [TENTHS]: Load on the sample data shows no box within
# TENTHS tenths of a second (default 10), and the bad cells' red shows where
# there was none.
load_shows_bad_cells() {
  local before after
  before="$(red_pixels)"
  click_load
  if wait_for_box "${1:-10}"; then fail "Load of the sample data showed a box"; key_to_box Return; fi
  sleep 1
  after="$(red_pixels)"
  [ "$before" = 0 ] && [ "$after" -gt 1000 ] 2>/dev/null ||
    fail "red pixels before Load: $before, after: $after (the sample's bad cells do not show)"
}

# finish NAME: the script's verdict, with the program's output on failure.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures failure(s); program output:" >&2
    cat "$work/app.log" >&2
    exit 1
  fi
  echo "$1: all checks passed"
}
