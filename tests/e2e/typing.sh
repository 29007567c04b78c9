#!/usr/bin/env bash
# Text typed or pasted into a cell under Xvfb with real X input (xdotool): a
# double click opens the editor, keys typed in the middle of a text land where
# the caret is, and a pasted line break never reaches the saved file.
# Usage: typing.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

# The long text makes column 1 wide enough to hit with the mouse.
start_loaded ' ,TX,abc\r\n ,Austin,abc\r\n ,XXXXXXXXXXXXXXXXXXXX,abc\r\n'

# A double click on cell (1, 0), which is not the current cell, opens the
# editor: End then keeps its text and puts the caret after it. Without an open
# editor End would move to the last column and Q would open an edit there.
xdotool mousemove --sync $((grid_x + 128 + 60)) $((grid_y + 9)) click --repeat 2 --delay 80 1
sleep 0.3
xdotool key End
xdotool type --delay 100 Q
xdotool key Return
sleep 0.2

# Cell (1, 1) "Austin", reached from (0, 0) by keys: the caret after its
# first letter, then x and y.
xdotool key ctrl+Home Down Right
xdotool key Return Home Right
xdotool type --delay 150 xy
xdotool key Return
sleep 0.2

# Ctrl+C on cell (2, 0) puts "abc" and a CR LF on the clipboard; pasted into
# the editor on cell (2, 1), only the text before the line break arrives.
xdotool key ctrl+Home Right Right
xdotool key ctrl+c
xdotool key Down
xdotool key Return End ctrl+v Return
sleep 0.3

click_save
if wait_for_box; then key_to_box Return; else fail "no save confirmation"; fi
printf ',TXQ,abc,,,,\r\n,Axyustin,abcabc,,,,\r\n,XXXXXXXXXXXXXXXXXXXX,abc,,,,\r\n' >"$work/expected"
cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n8)"

finish typing.sh
