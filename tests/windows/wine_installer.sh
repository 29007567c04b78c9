#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix made afresh for it, on a
# private Xvfb display with real X input:
#   - a silent install of an older version, then of this one over it (one
#     entry in Apps & features, of this version), then of a rebuild of this
#     version (still one entry); an older one over it is refused;
#   - the files in Program Files\PRX448, the Start menu shortcut's target and
#     "Start in" (each user's Documents\PRX448);
#   - a start from the shortcut: the data folder made with the sample in it,
#     Load (the bad cells show), Save (the Linux build's bytes), Quit; a second
#     start keeps the user's data file;
#   - the uninstall that the Apps & features entry names: no entry, and no
#     file or registry key of ours left outside the user's data folder.
# Usage: wine_installer.sh <this version's MSI> <older MSI> <rebuild MSI> <tahoma folder>
# WINEPREFIX names the scratch prefix; it is removed and made again.
set -uo pipefail

msi="$(realpath "$1")"
older_msi="$(realpath "$2")"
rebuild_msi="$(realpath "$3")"
fonts="$4"
here="$(cd "$(dirname "$0")" && pwd)"
saved_bytes="$here/../package/sample_saved.txt"
# The shared X session; the program is started through its shortcut here.
source "$here/../e2e/lib/xsession.sh" /bin/true
unset QT_QPA_PLATFORM  # xcb is the Linux build's; the Windows one has its own
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
export WINEDEBUG=-all
settle() { timeout 60 wineserver -w || wineserver -k; }
win() { winepath -w "$1" 2>/dev/null; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# --- a fresh prefix whose Documents is its own -------------------------------
rm -rf "$WINEPREFIX"
DISPLAY= wineboot -i >/dev/null 2>&1
settle
cp "$fonts"/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
profile="$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')"
[ -n "$profile" ] || die "no USERPROFILE in the prefix"
documents="$(winepath -u "$profile\\Documents" 2>/dev/null)"
# Wine links Documents to the Unix home; the test's data stays in the prefix.
[ -L "$documents" ] && rm "$documents"
mkdir -p "$documents"
data="$documents/PRX448"
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -print | LC_ALL=C sort); }
snapshot >"$work/files-before"

# installed_versions: the DisplayVersion of every Apps & features entry named PRX448.
installed_versions() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { name = ""; version = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    name == "PRX448" && version != "" { print version; name = "" }' | sort
}
msiexec() { wine msiexec "$@" /qn >/dev/null 2>&1; local rc=$?; settle; return $rc; }

# --- install, upgrade, rebuild, downgrade ---------------------------------------
msiexec /i "$(win "$older_msi")" || fail "the older installer failed"
older_version="$(installed_versions)"
[ -n "$older_version" ] || fail "the older installer made no Apps & features entry"
msiexec /i "$(win "$msi")" || fail "the installer failed over the older version"
version="$(installed_versions)"
[ "$(wc -l <<<"$version")" = 1 ] && [ "$version" != "$older_version" ] ||
  fail "after the upgrade Apps & features lists '$version' (older: $older_version)"
msiexec /i "$(win "$rebuild_msi")" || fail "the rebuild's installer failed"
[ "$(installed_versions)" = "$version" ] || fail "after the rebuild Apps & features lists '$(installed_versions)'"
if msiexec /i "$(win "$older_msi")"; then fail "the older version installed over this one"; fi
[ "$(installed_versions)" = "$version" ] || fail "after the refused downgrade Apps & features lists '$(installed_versions)'"

# --- the installed files and the shortcut -------------------------------------
program_files="$(winepath -u 'C:\Program Files\PRX448' 2>/dev/null)"
for f in PRX448.exe PRX448-start.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
  libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  sample/TestDataPRX448.txt; do
  [ -f "$program_files/$f" ] || fail "not installed: Program Files\\PRX448\\$f"
done
mapfile -t links < <(find "$WINEPREFIX/drive_c" -iname 'PRX448.lnk' -path '*Start Menu*')
[ ${#links[@]} -eq 1 ] || die "Start menu shortcuts: ${links[*]}"
mapfile -t fields < <(python3 "$here/lnk_fields.py" "${links[0]}")
target="${fields[0]:-}"
start_in="${fields[1]:-}"
[ "$target" = 'C:\Program Files\PRX448\PRX448-start.exe' ] || fail "the shortcut's target is '$target'"
expanded="${start_in//%USERPROFILE%/$profile}"
expanded="${expanded%\\}"
[ "$expanded" = "$profile\\Documents\\PRX448" ] || fail "the shortcut starts in '$start_in'"
[ ! -e "$data" ] || fail "Documents\\PRX448 is there before the first start"

# Wine's shell opens a shortcut by its C: path, not by its Z: (Unix) one.
link_relative="${links[0]#"$WINEPREFIX/drive_c/"}"
link_path="C:\\${link_relative//\//\\}"

# start_from_shortcut: the Start menu's way, and the window once it shows.
start_from_shortcut() {
  (cd / && wine start "$link_path") >"$work/app.log" 2>&1 || fail "wine start $link_path: $(cat "$work/app.log")"
  main_wid=""
  for _ in $(seq 600); do
    main_wid="$(xdotool search --onlyvisible --name "vett data" 2>/dev/null | head -n1)"
    [ -n "$main_wid" ] && break
    sleep 0.1
  done
  [ -n "$main_wid" ] || die "no window after a start from the shortcut"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main_wid")"
  win_x=$X
  win_y=$Y
  xdotool windowfocus --sync "$main_wid" 2>/dev/null || xdotool windowfocus "$main_wid"
}
quit_program() {
  click_quit
  for _ in $(seq 300); do
    [ -z "$(xdotool search --onlyvisible --name "vett data" 2>/dev/null)" ] && break
    sleep 0.1
  done
  [ -z "$(xdotool search --onlyvisible --name "vett data" 2>/dev/null)" ] || fail "Quit did not end the program"
  settle
}

# --- the first start from the shortcut ----------------------------------------
start_from_shortcut
[ -d "$data" ] || fail "the first start made no Documents\\PRX448"
cmp -s "$program_files/sample/TestDataPRX448.txt" "$data/TestDataPRX448.txt" ||
  fail "the first start did not copy the sample into Documents\\PRX448"
load_shows_bad_cells 100
click_save
if wait_for_box 100; then
  key_to_box Return
  box_gone || fail "the save confirmation did not close"
else
  fail "no save confirmation"
fi
cmp -s "$saved_bytes" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes in Documents\\PRX448: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n3)"
quit_program

# A second start keeps the data file the user changed.
printf '1,XX,edited\r\n' >"$data/TestDataPRX448.txt"
start_from_shortcut
quit_program
[ "$(cat "$data/TestDataPRX448.txt")" = $'1,XX,edited\r' ] || fail "a second start replaced the user's data file"

# --- the uninstall of Apps & features ------------------------------------------
uninstall_string="$(wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
  /^HKEY/ { name = ""; command = "" }
  $1 == "DisplayName" { name = $3 }
  $1 == "UninstallString" { $1 = ""; $2 = ""; sub(/^ +/, ""); command = $0 }
  name == "PRX448" && command != "" { print command; exit }')"
[[ "$uninstall_string" == [Mm][Ss][Ii][Ee]xec* ]] || fail "the entry's UninstallString is '$uninstall_string'"
# shellcheck disable=SC2086
(cd / && wine $uninstall_string /qn) >/dev/null 2>&1 || fail "the uninstall failed"
settle
[ -z "$(installed_versions)" ] || fail "after the uninstall Apps & features lists '$(installed_versions)'"
[ ! -e "$program_files" ] || fail "Program Files\\PRX448 is left: $(find "$program_files" | head -n5)"
snapshot >"$work/files-after"
left="$(comm -13 "$work/files-before" "$work/files-after" | grep -i prx448 | grep -v '/Documents/PRX448')"
[ -z "$left" ] || fail "left after the uninstall: $left"
[ -f "$data/TmpPRX448SavedFile.txt" ] || fail "the uninstall removed the user's data"
wine regedit /e "$(win "$work/registry.reg")" >/dev/null 2>&1
settle
keys="$(iconv -f UTF-16LE -t UTF-8 "$work/registry.reg" 2>/dev/null | grep -i prx448)"
[ -z "$keys" ] || fail "registry entries left after the uninstall: $(head -n5 <<<"$keys")"

finish wine_installer.sh
