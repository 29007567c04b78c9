#!/usr/bin/env bash
# Working through the bad rows under Xvfb with real X input (xdotool):
# Ctrl+Shift+B shows only the rows with bad cells, Ctrl+H and Alt+A replace
# in the rows shown alone, the fixed rows stay in view, one Ctrl+Z takes the
# Replace All back, and every save writes every row of the grid.
# Usage: bad_rows_replace.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

# Row 0 passes and holds "ma" in column 2; rows 1 and 2 hold a bad "ma".
start_loaded ' ,MA,ma\r\n ,ma,y\r\n ,ma,z\r\n'
click_cell 1

# Only rows 1 and 2 are shown; Replace All of "ma" (Match case) with "MA".
xdotool key ctrl+shift+b
sleep 0.3
xdotool key ctrl+h
wait_for_dialog Replace || die "Ctrl+H opened no Replace dialog"
sleep 0.3
xdotool type --delay 80 ma
xdotool key Tab
xdotool type --delay 80 MA
xdotool key alt+c alt+a
sleep 0.5
xdotool key Escape
dialog_gone || fail "Escape left the Replace dialog open"
sleep 0.3
save_and_check ',MA,ma,,,,\r\n,MA,y,,,,\r\n,MA,z,,,,\r\n' "after Replace All in the rows shown"

# The fixed rows are still the ones in view: a click on the first row shown
# and typing change row 1, not row 0.
click_cell 0
xdotool type --delay 80 k
xdotool key Return
sleep 0.3
save_and_check ',MA,ma,,,,\r\nk,MA,y,,,,\r\n,MA,z,,,,\r\n' "after typing into the first row shown"

# Two Ctrl+Z: the typing, then the whole Replace All.
click_cell 0
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.3
save_and_check ',MA,ma,,,,\r\n,ma,y,,,,\r\n,ma,z,,,,\r\n' "after two Ctrl+Z"

# Every row again (the Save button had the keyboard: a click gives it back
# to the grid first).
click_cell 0
xdotool key ctrl+shift+b
sleep 0.3
click_cell 0
xdotool type --delay 80 w
xdotool key Return
sleep 0.3
save_and_check 'w,MA,ma,,,,\r\n,ma,y,,,,\r\n,ma,z,,,,\r\n' "after showing every row again"

finish bad_rows_replace.sh
