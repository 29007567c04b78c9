#!/usr/bin/env bash
# The Bad values dialog under Xvfb with real X input (xdotool): F7 in the
# grid opens it, Alt+S shows the Change All Suggested window and Enter there
# makes its changes, Escape gives the keyboard back to the grid, where Ctrl+Z
# undoes the whole change in one step; then the rows narrowed to a value with
# Ctrl+Shift+L, the column selected in them with Ctrl+Space and filled with
# Alt+Enter. Each stage is checked through the saved bytes.
# Usage: bad_values.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

# Column 1: ma, N.Y., TX, Ma, ma; TX has no suggestion.
start_loaded ' ,ma,x\r\n ,N.Y.,y\r\n ,TX,z\r\n ,Ma,w\r\n ,ma,v\r\n'
click_cell 1

open_fix_preview
xdotool key Return
sleep 0.5
xdotool key Escape
window_gone "Bad values" || fail "Escape left the Bad values dialog open"
sleep 0.3
save_and_check ',MA,x,,,,\r\n,NY,y,,,,\r\n,TX,z,,,,\r\n,MA,w,,,,\r\n,MA,v,,,,\r\n' "after Change All Suggested"

# Back in the grid, one Ctrl+Z takes every change back.
click_cell 0
xdotool key ctrl+z
sleep 0.3
save_and_check ',ma,x,,,,\r\n,N.Y.,y,,,,\r\n,TX,z,,,,\r\n,Ma,w,,,,\r\n,ma,v,,,,\r\n' "after Ctrl+Z"

# The rows holding "ma" in column 1 (rows 0 and 4), that column selected in
# them, MA typed once and put into both with Alt+Enter.
click_cell 1
xdotool key ctrl+shift+l
sleep 0.3
xdotool key ctrl+space
sleep 0.2
xdotool type --delay 80 MA
xdotool key alt+Return
sleep 0.5
save_and_check ',MA,x,,,,\r\n,N.Y.,y,,,,\r\n,TX,z,,,,\r\n,Ma,w,,,,\r\n,MA,v,,,,\r\n' "after Alt+Enter in the ma rows"

finish bad_values.sh
