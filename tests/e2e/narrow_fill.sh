#!/usr/bin/env bash
# One city's rows cleaned up under Xvfb with real X input (xdotool): the
# rows narrowed to the city with Ctrl+Shift+L, the state column selected in
# them with Ctrl+Space, the state typed once and put into every row shown
# with Alt+Enter; one Ctrl+Z takes the whole fill back, and every save writes
# every row of the grid.
# Usage: narrow_fill.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

# Salem in rows 0, 2 and 3, with the states TX, empty and NY; Boston and
# Lowell rows in between keep theirs.
start_loaded ' ,TX,Salem\r\n ,MA,Boston\r\n ,,Salem\r\n ,NY,Salem\r\n ,ma,Lowell\r\n'
click_cell 1

# Cell (2, 0), Salem: only the Salem rows; then column 1 of them, MA typed
# into the first and put into all of them.
xdotool key Right
xdotool key ctrl+shift+l
sleep 0.3
xdotool key Left
xdotool key ctrl+space
sleep 0.2
xdotool type --delay 80 MA
xdotool key alt+Return
sleep 0.5
save_and_check ',MA,Salem,,,,\r\n,MA,Boston,,,,\r\n,MA,Salem,,,,\r\n,MA,Salem,,,,\r\n,ma,Lowell,,,,\r\n' \
  "after Alt+Enter in the Salem rows"

# The view still shows the Salem rows: typing into the second row shown
# (grid row 2) changes it, not Boston's row 1.
click_cell 0
xdotool key Down
xdotool type --delay 80 k
xdotool key Return
sleep 0.3
save_and_check ',MA,Salem,,,,\r\n,MA,Boston,,,,\r\nk,MA,Salem,,,,\r\n,MA,Salem,,,,\r\n,ma,Lowell,,,,\r\n' \
  "after typing into the second row shown"

# Two Ctrl+Z: the typing, then the whole fill with its edit.
click_cell 0
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.3
save_and_check ',TX,Salem,,,,\r\n,MA,Boston,,,,\r\n,,Salem,,,,\r\n,NY,Salem,,,,\r\n,ma,Lowell,,,,\r\n' "after two Ctrl+Z"

# Every row again with Ctrl+Shift+B: the first row shown is row 0 and the
# fourth is Lowell's row 4.
click_cell 0
xdotool key ctrl+shift+b
sleep 0.3
click_cell 0
xdotool key Down Down Down Down
xdotool type --delay 80 w
xdotool key Return
sleep 0.3
save_and_check ',TX,Salem,,,,\r\n,MA,Boston,,,,\r\n,,Salem,,,,\r\n,NY,Salem,,,,\r\nw,ma,Lowell,,,,\r\n' \
  "after showing every row again"

finish narrow_fill.sh
