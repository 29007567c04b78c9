#!/usr/bin/env bash
# A Windows-1252 file under Xvfb with real X input (xdotool): loaded, every
# cell of its first row edited without a change (x typed, then Backspace),
# saved; the saved file is the loaded one byte for byte.
# Usage: raw_bytes.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

# Seven fields a line, none that saving would quote.
data="$work/data"
mkdir "$data"
printf 'Ca\xf1on,M\xc1,La\xa0Ca\xf1ada,\xff\xfe,caf\xe9,na\xefve,\x80\x81\r\n' >"$data/TestDataPRX448.txt"
printf 'id2,MA,\xe9t\xe9,,,,\r\n' >>"$data/TestDataPRX448.txt"

start_program "$data"

click_load
wait_for_box 5 && die "Load showed a box"

# Load has the focus; Shift+Tab goes back to the grid, on cell (0, 0).
xdotool key shift+Tab
sleep 0.2
# Enter opens the edit, End puts the caret after the text, x and Backspace
# leave the text as it was, Enter closes and moves one column right.
for _ in 1 2 3 4 5 6 7; do
  xdotool key --delay 80 Return End x BackSpace Return
done
sleep 0.3

click_save
if wait_for_box; then key_to_box Return; else fail "no save confirmation"; fi
cmp -s "$data/TestDataPRX448.txt" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n8)"

finish raw_bytes.sh
