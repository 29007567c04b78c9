#!/usr/bin/env bash
# Every relative link of the README and the manual in docs/ names a file that
# exists and, with a #fragment, a heading of that file (as GitHub makes an
# anchor of a heading: lower case, punctuation dropped, spaces as hyphens).
set -euo pipefail
top="$1"
cd "$top"

anchors_of() {
  grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
    sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

failures=0
checked=0
for doc in README.md docs/*.md; do
  dir="$(dirname "$doc")"
  # Inline links and images: ](target) — skip absolute addresses and mail.
  while IFS= read -r target; do
    case "$target" in http://* | https://* | mailto:*) continue ;; esac
    checked=$((checked + 1))
    file="${target%%#*}"
    fragment=""
    [[ "$target" == *"#"* ]] && fragment="${target#*#}"
    if [ -z "$file" ]; then
      path="$doc"
    else
      path="$dir/$file"
    fi
    if [ ! -e "$path" ]; then
      echo "$doc: link to $target: $path does not exist"
      failures=$((failures + 1))
      continue
    fi
    if [ -n "$fragment" ] && ! anchors_of "$path" | grep -qxF "$fragment"; then
      echo "$doc: link to $target: $path has no heading for #$fragment"
      failures=$((failures + 1))
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$doc" | sed -E 's/^\]\(//; s/\)$//')
done

[ "$checked" -gt 0 ] || { echo "no links found: is $top the source tree?"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "doc links: $checked relative links resolve"
