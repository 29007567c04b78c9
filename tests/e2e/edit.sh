#!/usr/bin/env bash
# One real edit under Xvfb with real X input (xdotool): Load, a click into a
# cell of column 1, typing, Enter, Save; then the saved bytes and the colours
# of a good and a bad cell on a screenshot. Usage: edit.sh <path to PRX448>
set -uo pipefail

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
die() { echo "FAIL: $*" >&2; [ -f "$work/app.log" ] && cat "$work/app.log" >&2; exit 1; }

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

# Column 0 is empty, so it keeps the default width of 128 pixels; the long
# text makes column 1 far wider than TX, so its right part is plain background.
data="$work/data"
mkdir "$data"
printf ' ,TX,abc\r\n ,TX,abc\r\n ,XXXXXXXXXXXXXXXXXXXX,abc\r\n' >"$data/TestDataPRX448.txt"

(cd "$data" && exec "$prog") >"$work/app.log" 2>&1 &
app_pid=$!
main_wid=""
for _ in $(seq 100); do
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

# The grid lies at (16, 80) in the window; its frame is a few pixels wide.
grid_x=$((win_x + 16))
grid_y=$((win_y + 80))
probe_x=$((grid_x + 128 + 100))  # inside column 1, right of its short texts

xdotool mousemove --sync $((win_x + 16 + 37)) $((win_y + 16 + 12)) click 1  # buLoad
sleep 0.5
[ -n "$(xdotool search --onlyvisible --name '^PRX448$' 2>/dev/null)" ] && die "Load showed a box"

# Cell (1, 0): a click makes it current, typing opens the editor on it.
xdotool mousemove --sync "$probe_x" $((grid_y + 9)) click 1
sleep 0.3
xdotool type --delay 100 NY
xdotool key Return
sleep 0.5

# The screenshot before Save, while the grid shows the edited cell.
import -window root "$work/shot.png" 2>"$work/import.log" || die "no screenshot: $(cat "$work/import.log")"
# One column of pixels through column 1, top to bottom of the first rows.
mapfile -t strip < <(convert "$work/shot.png" -crop "1x120+${probe_x}+${grid_y}" -depth 8 txt:- |
  sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')
[ "${#strip[@]}" -eq 120 ] || die "could not read the screenshot's pixels"
# The silver lines along the bottoms of rows 0 and 1.
lines=()
for i in "${!strip[@]}"; do
  [ "${strip[$i]^^}" = C0C0C0 ] && lines+=("$i")
done
[ "${#lines[@]}" -ge 2 ] || die "no grid lines found in column 1: ${strip[*]}"
row0="${strip[$((lines[0] - 3))]^^}"
row1="${strip[$((lines[1] - 3))]^^}"
[ "$row0" = FFFFFF ] || fail "edited cell (1, 0) holding NY shows #$row0, not white"
[ "$row1" = FF0000 ] || fail "bad cell (1, 1) holding TX shows #$row1, not red"

xdotool mousemove --sync $((win_x + 96 + 68)) $((win_y + 16 + 12)) click 1  # buSaveWithNewName
box=""
for _ in $(seq 100); do
  box="$(xdotool search --onlyvisible --name '^PRX448$' 2>/dev/null | head -n1)"
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  sleep 0.2
  xdotool key Return
else
  fail "no save confirmation"
fi
printf ',NY,abc,,,,\r\n,TX,abc,,,,\r\n,XXXXXXXXXXXXXXXXXXXX,abc,,,,\r\n' >"$work/expected"
cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

if [ "$failures" -ne 0 ]; then
  echo "edit.sh: $failures failure(s); program output:" >&2
  cat "$work/app.log" >&2
  exit 1
fi
echo "edit.sh: all checks passed"
