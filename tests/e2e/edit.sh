#!/usr/bin/env bash
# One real edit under Xvfb with real X input (xdotool): Load, a click into a
# cell of column 1, typing, Enter, Save; then the saved bytes and the colours
# of a good and a bad cell on a screenshot. Usage: edit.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

# The long text makes column 1 far wider than TX, so its right part is plain
# background.
start_loaded ' ,TX,abc\r\n ,TX,abc\r\n ,XXXXXXXXXXXXXXXXXXXX,abc\r\n'
probe_x=$((grid_x + 128 + 100))  # inside column 1, right of its short texts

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

click_save
if wait_for_box; then key_to_box Return; else fail "no save confirmation"; fi
printf ',NY,abc,,,,\r\n,TX,abc,,,,\r\n,XXXXXXXXXXXXXXXXXXXX,abc,,,,\r\n' >"$work/expected"
cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

finish edit.sh
