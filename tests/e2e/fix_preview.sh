#!/usr/bin/env bash
# The Change All Suggested window under Xvfb with real X input (xdotool): F7
# opens the Bad values dialog, Alt+S the plan of fixes, and Escape there
# changes nothing; then one line unticked, a "to" typed on a line without a
# suggestion, Enter to end the typing and Enter to change; Ctrl+Z in the grid
# takes the whole change back. Each stage is checked through the saved bytes.
# Usage: fix_preview.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
source "$(dirname "$0")/lib/grid_steps.sh"

# The plan, in order: ma to MA (2 cells), Ma to MA, N.Y. to NY; then TX and
# the over-long Springfields, which have no suggestion.
start_loaded ' ,ma,Boston\r\n ,N.Y.,Albany\r\n ,TX,Austin\r\n ,Ma,Springfields\r\n ,ma,Salem\r\n'
loaded=',ma,Boston,,,,\r\n,N.Y.,Albany,,,,\r\n,TX,Austin,,,,\r\n,Ma,Springfields,,,,\r\n,ma,Salem,,,,\r\n'
click_cell 1
open_fix_preview
xdotool key Escape
window_gone "Change All Suggested" || fail "Escape left the Change All Suggested window open"
sleep 0.3
xdotool key Escape
window_gone "Bad values" || fail "Escape left the Bad values dialog open"
sleep 0.3
save_and_check "$loaded" "after Escape in the Change All Suggested window"

click_cell 1
open_fix_preview
# Ma unticked; on Springfields a "to" typed, Enter ends it, Enter changes.
xdotool key Down space Down Down Down
sleep 0.2
xdotool type --delay 80 Springfld
xdotool key Return
sleep 0.3
xdotool key Return
window_gone "Change All Suggested" || fail "Enter left the Change All Suggested window open"
sleep 0.3
xdotool key Escape
window_gone "Bad values" || fail "Escape left the Bad values dialog open after the change"
sleep 0.3
save_and_check ',MA,Boston,,,,\r\n,NY,Albany,,,,\r\n,TX,Austin,,,,\r\n,Ma,Springfld,,,,\r\n,MA,Salem,,,,\r\n' \
  "after Change in the Change All Suggested window"

# Back in the grid, one Ctrl+Z takes every change back.
click_cell 0
xdotool key ctrl+z
sleep 0.3
save_and_check "$loaded" "after Ctrl+Z"

finish fix_preview.sh
