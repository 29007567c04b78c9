#!/usr/bin/env bash
# Makes the Debian package from the configured build tree, checks it with
# lintian (no error, no warning), unpacks it with dpkg-deb -x into a scratch
# root and runs the unpacked program under Xvfb with real X input: Load and
# Save on the sample data, and its window class against the desktop entry.
# The package is never installed. Usage: package.sh <build dir> <source dir>
set -uo pipefail
build="$(realpath "$1")"
source_dir="$(realpath "$2")"
# Scratch files of every tool (cpack, lintian, Xvfb's helpers) stay inside the build tree.
export TMPDIR="$build/package-test-tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
pkg="$TMPDIR/pkg"
mkdir "$pkg"

(cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$pkg") >"$TMPDIR/cpack.log" 2>&1 ||
  { cat "$TMPDIR/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
shopt -s nullglob
debs=("$pkg"/prx448_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: packages made: ${debs[*]}" >&2; exit 1; }
deb="${debs[0]}"

root="$TMPDIR/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
source "$source_dir/tests/e2e/lib/xsession.sh" "$root/usr/bin/PRX448"
trap 'cleanup; rm -rf "$TMPDIR"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- the package's control fields and lintian's verdict -----------------------
[ "$(dpkg-deb -f "$deb" Section)" = x11 ] || fail "section $(dpkg-deb -f "$deb" Section)"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "depends: $(dpkg-deb -f "$deb" Depends)"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi

# --- the unpacked program on the sample data ----------------------------------
data="$work/data"
mkdir "$data"
cp "$source_dir/examples/TestDataPRX448.txt" "$data/"
start_program "$data"

# The window class the desktop uses to tie the window to its entry.
wm_class="$(xprop -id "$main_wid" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')"
entry_class="$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)"
[ -n "$wm_class" ] && [ "$wm_class" = "$entry_class" ] ||
  fail "window class '$wm_class', desktop entry StartupWMClass '$entry_class'"

click_load
if wait_for_box 10; then fail "Load of the sample data showed a box"; key_to_box Return; fi
click_save
if wait_for_box; then key_to_box Return; else fail "no save confirmation"; fi
# The sample's fields with spaces come back quoted; every line ends with CR LF.
printf '%s\r\n' \
  '1001,MA,Boston,Adams,John,02108,125.00' \
  '1002,NY,Albany,Davis,Ruth,12207,310.75' \
  '1003,MA,Framingham,Chen,Li,01701,42.10' \
  '1004,TX,Austin,Evans,Carl,73301,19.99' \
  '1005,ma,Salem,Foster,Ann,01970,57.00' \
  '1006,,Oakland,Garcia,Luis,94607,64.20' \
  '1007,MAX,Lowell,Hughes,Tom,01852,12.00' \
  '1008,MA,Northampton,Ito,Ken,01060,230.40' \
  '1009,CA,"San Francisco",Jones,Amy,94103,99.95' \
  '1010,CA,"La Cañada",Kim,Soo,91011,75.25' \
  '1011,NY,,Lopez,Eva,10001,18.00' \
  '1012,Ny,"Piñon Hills",Moore,Dan,92372,46.80' >"$work/expected"
cmp -s "$work/expected" "$data/TmpPRX448SavedFile.txt" ||
  fail "saved bytes: $(od -c "$data/TmpPRX448SavedFile.txt" 2>&1 | head -n5)"

click_quit
wait_for_exit
[ "$exit_code" = 0 ] || fail "Quit: exit code $exit_code"

finish package.sh
