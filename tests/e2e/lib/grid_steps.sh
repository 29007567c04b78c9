# Steps shared by the end-to-end scripts that work in the grid and its
# dialogs; source it after xsession.sh and start_loaded.

# click_cell COL: a click on cell (COL, 0) of the empty column 0 (128 pixels
# wide) or column 1 makes it current and gives the grid the keyboard.
click_cell() {
  xdotool mousemove --sync $((grid_x + 10 + 128 * $1)) $((grid_y + 9)) click 1
  sleep 0.3
}

# wait_for_dialog TITLE: sets dialog_wid to the visible window of that title.
wait_for_dialog() {
  dialog_wid=""
  for _ in $(seq 50); do
    dialog_wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$dialog_wid" ] && return 0
    sleep 0.1
  done
  return 1
}

dialog_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^(Find|Replace)$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# save_and_check EXPECTED WHAT: Save, the confirmation closed, the saved bytes compared.
save_and_check() {
  click_save
  if wait_for_box; then key_to_box Return; else fail "no save confirmation ($2)"; fi
  box_gone || fail "the save confirmation stayed ($2)"
  # shellcheck disable=SC2059
  printf "$1" >"$work/expected"
  cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
    fail "saved bytes $2: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"
}


# window_gone TITLE: waits up to five seconds for no visible window of that title.
window_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# open_fix_preview: F7 in the grid opens the Bad values dialog and Alt+S there
# the Change All Suggested window; the script ends if either does not come.
open_fix_preview() {
  xdotool key F7
  wait_for_dialog "Bad values" || die "F7 opened no Bad values dialog"
  sleep 0.3
  xdotool key alt+s
  wait_for_dialog "Change All Suggested" || die "Alt+S opened no Change All Suggested window"
  sleep 0.3
}
