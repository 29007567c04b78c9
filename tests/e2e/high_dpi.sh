#!/usr/bin/env bash
# The real program under Xvfb at 144 DPI with Qt's own high-DPI scaling on,
# as a high-DPI desktop runs it: the window, 1.5 times its stored size in
# device pixels, lies on the 1280 pixels wide screen, and buQuit at its
# scaled place there ends the program.
# Usage: high_dpi.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"
export QT_FONT_DPI=144
unset QT_ENABLE_HIGHDPI_SCALING

data="$work/data"
mkdir "$data"
printf '1001,MA,Boston\r\n' >"$data/TestDataPRX448.txt"
start_program "$data"

eval "$(xdotool getwindowgeometry --shell "$main_wid")"
[ "$WIDTH" = 1085 ] && [ "$HEIGHT" = 545 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1085x545"
[ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
  fail "window at $X,$Y reaches past the 1280x1024 screen"

# buQuit's stored place, 635,16 75x25, at 1.5 device pixels a pixel.
xdotool mousemove --sync $((X + 635 * 3 / 2 + 56)) $((Y + 16 * 3 / 2 + 18)) click 1
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

finish high_dpi.sh
