#!/usr/bin/env bash
# Drives the real program under Xvfb with real X input (xdotool): the window
# title, Load and Save, the link button and the clipboard, the error report's
# Escape, and Quit. Usage: window.sh <path to PRX448>
set -uo pipefail

tutorial_address="https://www.wrenfieldnotes.example/tutorials/prx448-stringgrid-vetting.htm"
caption="PRX448- Use StringGrid to vett data- ver: 29 Sep 16"
source "$(dirname "$0")/lib/xsession.sh"

# --- 1: title, Load, Save, the link button, Quit ----------------------------
data="$work/data"
mkdir "$data"
printf '1001, MA ,Boston\r\n1002,ZZ,New York\n' >"$data/TestDataPRX448.txt"
printf 'old clipboard text' | xclip -selection clipboard -i

start_program "$data"
title="$(xdotool getwindowname "$main_wid")"
[ "$title" = "$caption" ] || fail "window title is '$title'"

click_load
if wait_for_box 10; then fail "Load of a good file showed a box"; key_to_box Return; fi

click_save
if wait_for_box; then
  key_to_box Return
  box_gone || fail "the save confirmation did not close on Return"
else
  fail "no save confirmation"
fi
expected="$work/expected"
printf '1001,MA,Boston,,,,\r\n1002,ZZ,"New York",,,,\r\n' >"$expected"
cmp -s "$expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

click_link
sleep 0.3
clip="$(xclip -o -selection clipboard 2>/dev/null)"
[ "$clip" = "$tutorial_address" ] || fail "clipboard holds '$clip'"
if wait_for_box 5; then fail "the link button showed a box"; key_to_box Return; fi

click_quit
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

# --- 2: Load without a data file, then Escape on the report -----------------
empty="$work/empty"
mkdir "$empty"
start_program "$empty"
click_load
if wait_for_box; then
  key_to_box Escape
  wait_for_exit
  [ "$exit_code" = 0 ] || fail "Escape on the report: exit code $exit_code"
else
  fail "Load without a data file showed no report"
fi

finish window.sh
