#!/usr/bin/env bash
# The real program under a file-size limit (ulimit -f) with real X input
# (xdotool): a save too big for the limit is a failed write, reported in the
# error box, and the program goes on; the earlier save is left byte for byte
# and no temporary file stays beside it. Then the program quits with code 0.
# Usage: file_size_limit.sh <path to PRX448>
set -uo pipefail

source "$(dirname "$0")/lib/xsession.sh"

data="$work/data"
mkdir "$data"
for i in $(seq 4000); do printf 'a long first field %s,MA,Boston\r\n' "$i"; done >"$data/TestDataPRX448.txt"
printf 'an earlier save\r\n' >"$data/TmpPRX448SavedFile.txt"
cp "$data/TmpPRX448SavedFile.txt" "$work/earlier"

# 64 KiB for every file the program writes: the save's text is about 170 KiB.
# Soft only, so that this shell may lift it again.
ulimit -S -f 64
start_program "$data"
ulimit -S -f unlimited

click_load
if wait_for_box 10; then fail "Load showed a box"; key_to_box Return; fi

click_save
if wait_for_box; then
  key_to_box Return
  box_gone || fail "the error report did not close on Return"
else
  fail "no error report for the save"
fi
kill -0 "$app_pid" 2>/dev/null || die "the program ended on the save"
cmp -s "$work/earlier" "$data/TmpPRX448SavedFile.txt" ||
  fail "the earlier save changed: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n3)"
left="$(cd "$data" && ls -A)"
[ "$left" = "$(printf 'TestDataPRX448.txt\nTmpPRX448SavedFile.txt')" ] || fail "files left: $left"

click_quit
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

finish file_size_limit.sh
