#!/usr/bin/env bash
# Drives the real program under Xvfb with real X input (xdotool): the window
# title, Load and Save, the link button and the clipboard, the error report's
# Escape, and Quit. Usage: window.sh <path to PRX448>
set -uo pipefail

prog="$(realpath "$1")"
tutorial_address="https://www.wrenfieldnotes.example/tutorials/prx448-stringgrid-vetting.htm"
caption="PRX448- Use StringGrid to vett data- ver: 29 Sep 16"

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
die() { echo "FAIL: $*" >&2; exit 1; }

# --- a display of our own -------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# --- helpers ----------------------------------------------------------------
# start_program DIR: runs the program with DIR as its working directory.
start_program() {
  (cd "$1" && exec "$prog") >"$work/app.log" 2>&1 &
  app_pid=$!
  main_wid=""
  for _ in $(seq 100); do
    main_wid="$(xdotool search --onlyvisible --name "vett data" 2>/dev/null | head -n1)"
    [ -n "$main_wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || die "the program ended at start: $(cat "$work/app.log")"
    sleep 0.1
  done
  [ -n "$main_wid" ] || die "the main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$main_wid")"
  win_x=$X
  win_y=$Y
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

# wait_for_exit: waits for the program to end; sets exit_code (or "running").
wait_for_exit() {
  exit_code=running
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      exit_code=$?
      app_pid=""
      return 0
    fi
    sleep 0.1
  done
}

# --- 1: title, Load, Save, the link button, Quit ----------------------------
data="$work/data"
mkdir "$data"
printf '1001, MA ,Boston\r\n1002,ZZ,New York\n' >"$data/TestDataPRX448.txt"
printf 'old clipboard text' | xclip -selection clipboard -i

start_program "$data"
title="$(xdotool getwindowname "$main_wid")"
[ "$title" = "$caption" ] || fail "window title is '$title'"

click_load
if wait_for_box 10; then fail "Load of a good file showed a box"; key_to_box Return; fi

click_save
if wait_for_box; then
  key_to_box Return
  box_gone || fail "the save confirmation did not close on Return"
else
  fail "no save confirmation"
fi
expected="$work/expected"
printf '1001,MA,Boston,,,,\r\n1002,ZZ,"New York",,,,\r\n' >"$expected"
cmp -s "$expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

click_link
sleep 0.3
clip="$(xclip -o -selection clipboard 2>/dev/null)"
[ "$clip" = "$tutorial_address" ] || fail "clipboard holds '$clip'"
if wait_for_box 5; then fail "the link button showed a box"; key_to_box Return; fi

click_quit
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

# --- 2: Load without a data file, then Escape on the report -----------------
empty="$work/empty"
mkdir "$empty"
start_program "$empty"
click_load
if wait_for_box; then
  key_to_box Escape
  wait_for_exit
  [ "$exit_code" = 0 ] || fail "Escape on the report: exit code $exit_code"
else
  fail "Load without a data file showed no report"
fi

if [ "$failures" -ne 0 ]; then
  echo "window.sh: $failures failure(s); program output:" >&2
  cat "$work/app.log" >&2
  exit 1
fi
echo "window.sh: all checks passed"
