#!/usr/bin/env bash
# Find and replace under Xvfb with real X input (xdotool): Ctrl+F, typing and
# Enter move the current cell; Ctrl+H, Tab, Alt+A replace all; Escape gives
# the keyboard back to the grid, where Ctrl+Z undoes the whole Replace All.
# Each stage is checked through the saved bytes. Usage: find_replace.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

start_loaded ' ,ma,x\r\n ,NY,ma\r\n ,ma,y\r\n'
click_cell 1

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
