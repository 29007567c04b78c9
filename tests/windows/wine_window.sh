#!/usr/bin/env bash
# PRX448.exe under Wine on a private Xvfb display, driven with real X input:
# its window and title, the link button and the clipboard, Load on the sample
# data, Save, Quit; the saved bytes must be the Linux build's save of the same
# data, byte for byte. Then Load without a data file and Escape on the error
# report, and once more with a 12-point message font, which the window must
# grow with.
# Usage: wine_window.sh <Linux PRX448> <folder holding PRX448.exe>
# WINEPREFIX must name an initialised private prefix.
set -uo pipefail

linux_prog="$(realpath "$1")"
bundle="$(realpath "$2")"
caption="PRX448- Use StringGrid to vett data- ver: 29 Sep 16"
tutorial_address="https://www.wrenfieldnotes.example/tutorials/prx448-stringgrid-vetting.htm"
source "$(dirname "$0")/../e2e/lib/xsession.sh" "$linux_prog"
# Every Windows process of the prefix ends with the script, whatever way it
# ends; waits for the prefix to settle are bounded.
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
settle() { timeout 60 wineserver -w || wineserver -k; }
sample="$(dirname "$0")/../../examples/TestDataPRX448.txt"

# The same steps on either build: Load, Save and its confirmation, Quit.
load_save_quit() {
  click_load
  if wait_for_box 20; then fail "$1: Load of the sample showed a box"; key_to_box Return; fi
  click_save
  if wait_for_box 100; then
    key_to_box Return
    box_gone || fail "$1: the save confirmation did not close"
  else
    fail "$1: no save confirmation"
  fi
  click_quit
  expect_exit_zero "$1: Quit"
}

# expect_exit_zero WHAT: the program ends, with exit code 0, within 30 s of
# WHAT; one that does not end is ended with every process of the prefix.
expect_exit_zero() {
  wait_for_exit 300
  if [ "$exit_code" = running ]; then
    fail "$1 did not end the program"
    kill "$app_pid"
    wineserver -k 2>/dev/null
    app_pid=""
  elif [ "$exit_code" != 0 ]; then
    fail "$1: exit code $exit_code"
  fi
}

# --- the Linux build's save of the sample ------------------------------------
mkdir "$work/linux"
cp "$sample" "$work/linux/"
start_program "$work/linux"
load_save_quit Linux
[ -s "$work/linux/TmpPRX448SavedFile.txt" ] || die "the Linux build saved nothing"

# --- the Windows build under Wine ---------------------------------------------
# Wine's first start in a prefix is slow, so the window is waited for longer
# than a native one.
cat >"$work/wine-prx448" <<EOF
#!/bin/sh
exec wine "$bundle/PRX448.exe"
EOF
chmod +x "$work/wine-prx448"
prog="$work/wine-prx448"
export WINEDEBUG=-all
start_tenths=600
# Wine maps the window before it has its place; its geometry is read again.
start_wine_program() {
  start_program "$1"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main_wid")"
  win_x=$X
  win_y=$Y
  win_width=$WIDTH
  win_height=$HEIGHT
}

metrics='HKCU\Control Panel\Desktop\WindowMetrics'
# Wine's own message font, also after a run that was cut short below.
wine reg delete "$metrics" /v MessageFont /f >/dev/null 2>&1
settle
mkdir "$work/windows"
cp "$sample" "$work/windows/"
start_wine_program "$work/windows"
title="$(xdotool getwindowname "$main_wid")"
[ "$title" = "$caption" ] || fail "window title is '$title'"
# Wine's own message font (Tahoma, 8 points) is not larger than the design
# font, so the window has its stored size.
[ "$win_width" = 723 ] && [ "$win_height" = 363 ] || fail "window is ${win_width}x${win_height}, not 723x363"
# The link button's address reaches the clipboard, which Wine shares with X.
printf 'old clipboard text' | xclip -selection clipboard -i
click_link
sleep 0.5
clip="$(xclip -o -selection clipboard 2>/dev/null)"
[ "$clip" = "$tutorial_address" ] || fail "the clipboard holds '$clip', not the tutorial's address"
load_save_quit Windows
cmp -s "$work/linux/TmpPRX448SavedFile.txt" "$work/windows/TmpPRX448SavedFile.txt" ||
  fail "saved bytes differ from the Linux build's: $(cmp "$work/linux/TmpPRX448SavedFile.txt" \
    "$work/windows/TmpPRX448SavedFile.txt" 2>&1 | head -n1)"
cmp -s "$sample" "$work/windows/TestDataPRX448.txt" || fail "the data file was changed"

# Load without a data file: the error report, and Escape on it ends the
# program at once with exit code 0.
mkdir "$work/empty"
start_wine_program "$work/empty"
click_load
if wait_for_box 100; then
  key_to_box Escape
  expect_exit_zero "Escape on the error report"
else
  fail "Load without a data file showed no error report"
fi
settle

# --- a larger message font: the window grows with it ---------------------------
# LOGFONTW of Tahoma at -16 pixels (12 points at 96 DPI), regular weight.
logfont="f0ffffff000000000000000000000000900100000000000100000000"
for ch in T a h o m a; do logfont+="$(printf '%02x00' "'$ch")"; done
logfont+="$(printf '0%.0s' $(seq $(( (32 - 6) * 4 ))))"
wine reg add "$metrics" /v MessageFont /t REG_BINARY /d "$logfont" /f >/dev/null 2>&1 ||
  fail "the message font could not be set"
settle
start_wine_program "$work/windows"
[ "$win_width" -gt 900 ] && [ "$win_height" -gt 450 ] ||
  fail "with a 12-point message font the window is ${win_width}x${win_height}, not larger than stored"
# Quit's stored place (635, 16, 75 by 25), scaled as the window is.
xdotool mousemove --sync $((win_x + (635 + 37) * win_width / 723)) $((win_y + (16 + 12) * win_height / 363)) click 1
expect_exit_zero "Quit in the larger window"
wine reg delete "$metrics" /v MessageFont /f >/dev/null 2>&1
settle

finish wine_window.sh
