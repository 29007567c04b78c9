#!/usr/bin/env bash
# The grid's commands under Xvfb with real X input (xdotool): after a click
# on Load the focus is on the button, yet F8 goes to the bad cell and the
# typing lands in it; a right click on a cell makes it current before the
# menu opens; the Menu key pressed on the Save button opens the grid's menu,
# whose underlined letter U undoes. Each stage is checked through the saved
# bytes. Usage: grid_commands.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

# Row 0 holds the one bad cell, "ma" at (1, 0).
start_loaded ' ,ma,x\r\n ,MA,y\r\n'

# The click on Load left the keyboard on the button: F8 still goes to (1, 0).
xdotool key F8
sleep 0.3
xdotool type --delay 80 NY
xdotool key Return
sleep 0.3
save_and_check ',NY,x,,,,\r\n,MA,y,,,,\r\n' "after F8 from the Load button and typing"

# A right click on (1, 0) while (0, 0) is current makes (1, 0) current.
click_cell 0
xdotool mousemove --sync $((grid_x + 10 + 128)) $((grid_y + 9)) click 3
sleep 0.5
xdotool key Escape
sleep 0.3
xdotool type --delay 80 CA
xdotool key Return
sleep 0.3
save_and_check ',CA,x,,,,\r\n,MA,y,,,,\r\n' "after a right click and typing"

# The save left the keyboard on its button: the Menu key opens the grid's
# menu there, and U chooses Undo, which takes the typing of CA back.
xdotool key Menu
sleep 0.5
xdotool key u
sleep 0.5
save_and_check ',NY,x,,,,\r\n,MA,y,,,,\r\n' "after Menu, U"

finish grid_commands.sh
