#!/usr/bin/env bash
# Ctrl+Space and Shift+Space under Xvfb with real X input (xdotool) while a
# button has the keyboard: after a click on Save and Left the focus is on
# Load, and Ctrl+Space selects the grid's column instead of pressing Load,
# which would read the file again over the edit. After the next Save, Right
# three times reaches the link button, and Shift+Space selects in the grid
# instead of taking the user's clipboard. Each stage is checked through the saved bytes.
# Usage: space_keys.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

start_loaded ' ,MA,x\r\n ,CA,y\r\n'

click_cell 1
xdotool type --delay 80 NY
xdotool key Return  # on to (2, 0)
sleep 0.3
save_and_check ',NY,x,,,,\r\n,CA,y,,,,\r\n' "after the edit"

# The save left the keyboard on its button; Left moves it to Load.
xdotool key Left
sleep 0.2
xdotool key ctrl+space
sleep 0.5
save_and_check ',NY,x,,,,\r\n,CA,y,,,,\r\n' "after Left and Ctrl+Space on the Load button"

# The column was selected in the grid: a fill goes into both its rows.
xdotool key Left
sleep 0.2
xdotool key ctrl+space
sleep 0.3
xdotool type --delay 80 z
xdotool key alt+Return
sleep 0.3
save_and_check ',NY,z,,,,\r\n,CA,z,,,,\r\n' "after Ctrl+Space and a fill"

# Right three times from Save: the link button. Shift+Space adds every
# column to the column still selected: the fill takes the whole grid.
for _ in 1 2 3; do xdotool key Right; sleep 0.1; done
xdotool key shift+space
sleep 0.3
xdotool type --delay 80 w
xdotool key alt+Return
sleep 0.3
save_and_check 'w,w,w,w,w,w,w\r\nw,w,w,w,w,w,w\r\n' "after Right three times, Shift+Space and a fill"

finish space_keys.sh
