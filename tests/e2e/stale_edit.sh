#!/usr/bin/env bash
# A user's trial under Xvfb with no window manager: after the About box the
# keys must reach the window again, and an edit left open must not write its
# text into the rows a load has brought. Load, About, Enter; Shift+Tab four
# times to the grid; F2, End, QQ; Load; a click on cell (0, 0), End, Z, Enter;
# Save. Usage: stale_edit.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

data="$work/data"
mkdir "$data"
printf 'Smith,CA\r\nJones,NY\r\n' >"$data/TestDataPRX448.txt"

start_program "$data"
grid_x=$((win_x + 16))
grid_y=$((win_y + 80))

click_load
wait_for_box 5 && die "Load showed a box"
click 336 16 75 25  # About
if wait_for_box; then key_to_box Return; else die "no About box"; fi
box_gone || die "the About box stayed open"
sleep 0.3
for _ in 1 2 3 4; do xdotool key shift+Tab; sleep 0.1; done
xdotool key F2 End
xdotool type --delay 100 QQ
sleep 0.3
click_load
sleep 0.5
wait_for_box 5 && die "Load showed a box"
xdotool mousemove --sync $((grid_x + 20)) $((grid_y + 9)) click 1
sleep 0.3
xdotool key End
xdotool type --delay 100 Z
xdotool key Return
sleep 0.3

click_save
if wait_for_box; then key_to_box Return; else fail "no save confirmation"; fi
box_gone || fail "the save confirmation stayed open"
printf 'SmithZ,CA,,,,,\r\nJones,NY,,,,,\r\n' >"$work/expected"
cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

finish stale_edit.sh
