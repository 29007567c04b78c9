#!/usr/bin/env bash
# Find and replace under Xvfb with real X input (xdotool): Ctrl+F, typing and
# Enter move the current cell; Ctrl+H, Tab, Alt+A replace all; Escape gives
# the keyboard back to the grid, where Ctrl+Z undoes the whole Replace All.
# Each stage is checked through the saved bytes. Usage: find_replace.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

start_loaded ' ,ma,x\r\n ,NY,ma\r\n ,ma,y\r\n'
# click_cell COL: a click on cell (COL, 0) of the empty column 0 (128 pixels
# wide) or column 1 makes it current and gives the grid the keyboard.
click_cell() {
  xdotool mousemove --sync $((grid_x + 10 + 128 * $1)) $((grid_y + 9)) click 1
  sleep 0.3
}
click_cell 1

# wait_for_dialog TITLE: sets dialog_wid to the visible window of that title.
wait_for_dialog() {
  dialog_wid=""
  for _ in $(seq 50); do
    dialog_wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$dialog_wid" ] && return 0
    sleep 0.1
  done
  return 1
}

dialog_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^(Find|Replace)$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# save_and_check EXPECTED WHAT: Save, the confirmation closed, the saved bytes compared.
save_and_check() {
  click_save
  if wait_for_box; then key_to_box Return; else fail "no save confirmation ($2)"; fi
  box_gone || fail "the save confirmation stayed ($2)"
  # shellcheck disable=SC2059
  printf "$1" >"$work/expected"
  cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
    fail "saved bytes $2: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"
}

# From (1, 0): Ctrl+F, "ma", Enter twice: (2, 1), then (1, 2). Escape;
# typing then goes into the found cell, which shows the search reached it.
xdotool key ctrl+f
wait_for_dialog Find || die "Ctrl+F opened no Find dialog"
sleep 0.3
xdotool type --delay 80 ma
xdotool key Return
sleep 0.2
xdotool key Return
sleep 0.2
xdotool key Escape
dialog_gone || fail "Escape left the Find dialog open"
sleep 0.3
xdotool type --delay 80 Q
xdotool key Return
sleep 0.3
save_and_check ',ma,x,,,,\r\n,NY,ma,,,,\r\n,Q,y,,,,\r\n' "after Find and typing"

# Ctrl+H: the find field keeps "ma" (selected), Tab to "Replace with", Alt+A.
click_cell 1
xdotool key ctrl+h
wait_for_dialog Replace || die "Ctrl+H opened no Replace dialog"
sleep 0.3
xdotool key Tab
xdotool type --delay 80 CA
xdotool key alt+a
sleep 0.5
xdotool key Escape
dialog_gone || fail "Escape left the Replace dialog open"
sleep 0.3
save_and_check ',CA,x,,,,\r\n,NY,CA,,,,\r\n,Q,y,,,,\r\n' "after Replace All"

# Back in the grid, one Ctrl+Z takes the whole Replace All back.
click_cell 0
xdotool key ctrl+z
sleep 0.3
save_and_check ',ma,x,,,,\r\n,NY,ma,,,,\r\n,Q,y,,,,\r\n' "after Ctrl+Z"

finish find_replace.sh
