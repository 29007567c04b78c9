#!/usr/bin/env bash
# The grid as a Linux screen reader sees it: the real program under Xvfb on a
# private D-Bus session with the AT-SPI registry, read through pyatspi. After
# a real click on Load it finds the table, checks its size and reads one bad
# cell's name and description. Usage: accessibility.sh <path to PRX448>
set -uo pipefail

if [ -z "${PRX448_IN_DBUS_SESSION:-}" ]; then
  exec env PRX448_IN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "$0")/lib/xsession.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0

data="$work/data"
mkdir "$data"
printf 'a,MA,abc\r\nb,TX,abc\r\nc,NY,abcdefghijk\r\n' >"$data/TestDataPRX448.txt"

start_program "$data"
click_load
wait_for_box 5 && die "Load showed a box"
sleep 0.5

# Debian's interpreter, which has python3-pyatspi.
/usr/bin/python3 - >"$work/atspi.log" 2>&1 <<'PY'
import sys
import time

import pyatspi


def find(node, role, depth=0):
    """The first node of the role below node, not looking inside tables."""
    if node is None or depth > 12:
        return None
    if node.getRole() == role:
        return node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return None
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, depth + 1)
        if found is not None:
            return found
    return None


table = None
for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "PRX448":
            table = find(app, pyatspi.ROLE_TABLE)
    if table is not None:
        break
    time.sleep(0.1)
if table is None:
    sys.exit("no table in an application named PRX448")

t = table.queryTable()
print("size", t.nRows, t.nColumns)
cell = t.getAccessibleAt(1, 1)
print("name", cell.name)
print("description", cell.description)
print("role", cell.getRoleName())
good = t.getAccessibleAt(2, 2)
print("other", good.name, "|", good.description)
PY
status=$?
[ "$status" -eq 0 ] || die "reading the tree failed: $(cat "$work/atspi.log")"

expect_line() {
  grep -qxF "$1" "$work/atspi.log" || fail "expected the line '$1'; got: $(cat "$work/atspi.log")"
}
expect_line "size 3 7"
expect_line "name TX"
expect_line "description Not allowed: column 1 must be exactly MA, CA or NY."
expect_line "role table cell"
expect_line "other abcdefghijk | Too long: 11 bytes; column 2 holds at most 10."

click_quit
wait_for_exit
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code after being read"
finish accessibility.sh
