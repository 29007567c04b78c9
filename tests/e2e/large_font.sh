#!/usr/bin/env bash
# The real program under Xvfb with fonts at 144 DPI and no device pixel ratio
# (Qt's own high-DPI scaling off), so its font is 1.5 times the design font:
# the window and its controls at 1.5 times their stored places, real clicks
# there, and Enter and the keypad's Enter on a focused button.
# Usage: large_font.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144

data="$work/data"
mkdir "$data"
printf '1001,MA,Boston\r\n' >"$data/TestDataPRX448.txt"
start_program "$data"

eval "$(xdotool getwindowgeometry --shell "$main_wid")"
[ "$WIDTH" = 1085 ] && [ "$HEIGHT" = 545 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1085x545"
# 229,150 scaled is 344,225, but the 1280 pixels wide screen ends before 344 + 1085.
[ "$X" = 195 ] && [ "$Y" = 225 ] || fail "window at $X,$Y, not 195,225"

# click_scaled LEFT TOP WIDTH HEIGHT: a click in the middle of a control's stored place, scaled.
click_scaled() { click $(($1 * 3 / 2)) $(($2 * 3 / 2)) $(($3 * 3 / 2)) $(($4 * 3 / 2)); }
click_scaled 16 16 75 25  # buLoad
if wait_for_box 10; then fail "Load showed a box"; key_to_box Return; fi

click_scaled 336 16 75 25  # buAbout, which keeps the focus
if wait_for_box; then key_to_box Return; box_gone || fail "About box stayed open"; else fail "no About box"; fi

for key in Return KP_Enter; do
  xdotool windowfocus --sync "$main_wid" 2>/dev/null || xdotool windowfocus "$main_wid"
  sleep 0.2
  xdotool key "$key"
  if wait_for_box 30; then
    key_to_box Return
    box_gone || fail "About box stayed open after $key"
  else
    fail "$key on the focused About button opened no box"
  fi
done

click_scaled 635 16 75 25  # buQuit
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

finish large_font.sh
