#!/usr/bin/env bash
# scripts/setup reads each package's state from dpkg: installed, being
# configured by another installation (waited for, then looked at again), or
# missing (installed). Runs it against a fake dpkg-query, fuser, sudo and
# apt-get on PATH: nothing is really installed.
set -euo pipefail
setup="$1/scripts/setup"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir -p "$fake"

# The state of package p is the file state/p ("absent": dpkg knows no such
# package); a package without one is installed.
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
name="${!#}"
file="$FAKE_DIR/state/$name"
if [ ! -f "$file" ]; then echo "install ok installed"; exit 0; fi
if [ "$(cat "$file")" = absent ]; then echo "dpkg-query: no packages found matching $name" >&2; exit 1; fi
cat "$file"
FAKE
# The locks are held for the first $FAKE_DIR/held calls; at the first call
# that finds them free, the other installation's result (after/*) lands.
cat >"$fake/fuser" <<'FAKE'
#!/usr/bin/env bash
calls=$(( $(cat "$FAKE_DIR/fuser_calls" 2>/dev/null || echo 0) + 1 ))
echo "$calls" >"$FAKE_DIR/fuser_calls"
if [ "$calls" -le "$(cat "$FAKE_DIR/held")" ]; then exit 0; fi
if [ -d "$FAKE_DIR/after" ]; then cp "$FAKE_DIR/after/"* "$FAKE_DIR/state/" 2>/dev/null || true; rm -rf "$FAKE_DIR/after"; fi
exit 1
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_DIR/apt_calls"
FAKE
cat >"$fake/sleep" <<'FAKE'
#!/usr/bin/env bash
FAKE
chmod +x "$fake"/*

failures=0
# check NAME HELD_CALLS EXPECTED_APT_INSTALL EXPECTED_OUTPUT_PATTERN [pkg=state...] [--after pkg=state...]
check() {
  local name="$1" held="$2" want_install="$3" want_output="$4"
  shift 4
  local dir="$work/$name"
  mkdir -p "$dir/state"
  echo "$held" >"$dir/held"
  local target="$dir/state" kv
  for kv in "$@"; do
    if [ "$kv" = --after ]; then target="$dir/after"; mkdir -p "$target"; continue; fi
    printf '%b\n' "${kv#*=}" >"$target/${kv%%=*}"
  done
  local output code=0
  output=$(FAKE_DIR="$dir" PATH="$fake:$PATH" PRX448_APT_LOCK_WAIT=60 bash "$setup" 2>&1) || code=$?
  local installed=""
  if [ -f "$dir/apt_calls" ]; then
    installed=$(sed -n 's/.*install -y -qq //p' "$dir/apt_calls")
  fi
  if [ "$code" -ne 0 ] || [ "$installed" != "$want_install" ] || ! grep -qE -- "$want_output" <<<"$output"; then
    echo "FAIL $name: exit $code, installed \"$installed\" (want \"$want_install\"), output:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
}

check all_installed 0 "" '^$'
check held_and_multi_arch 0 "" '^$' "libgl-dev=install ok installed\ndeinstall ok config-files" "cmake=hold ok installed"
check missing 0 "xclip" '^setup: installing xclip$' "xclip=unknown ok not-installed"
check unknown_to_dpkg 0 "xdotool" 'installing xdotool' "xdotool=absent"
# Another installation is configuring it: waited for, not installed again.
check configured_meanwhile 3 "" 'waiting for another package installation to finish configuring imagemagick' \
  "imagemagick=install ok half-configured" --after "imagemagick=install ok installed"
check unpacked_meanwhile 2 "" 'configuring clang' \
  "clang=install ok unpacked" --after "clang=install ok installed"
# Still not installed once the other installation is done: installed now.
check failed_meanwhile 2 "clang" 'installing clang' \
  "clang=install ok half-configured" --after "clang=install ok half-configured"
# Left half-configured by an installation that is gone: no wait.
check left_behind 0 "file" '^setup: installing file$' "file=install ok half-configured"
check broken 0 "file" 'installing file' "file=install reinstreq half-installed"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "every package state handled"
