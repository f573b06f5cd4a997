#!/usr/bin/env bash
# The demo as a fresh clone makes it: the files git tracks under demo/ are
# copied into a new folder one after another, as a clone writes them (so a
# file made from another may come out newer than its source), and make.sh
# makes the demo there with the tools. Then
# - every script is today's source in Shift-JIS with CR LF ends, and no
#   script is left without a source;
# - make.sh changed no tracked file, every file it made is ignored by git,
#   and git tracks nothing it ignores (a made file committed once);
# - a second run puts back a script that differs from its source though it
#   is newer, and changes nothing else.
# Usage: check_made_demo.sh SOURCE_DIR TOOLS_DIR (where imgpack is)
set -euo pipefail
source_dir="$1"
tools="$2"
if ! git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  echo "$source_dir is not a git checkout: there is no clone to make"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

mapfile -d '' tracked < <(git -C "$source_dir" ls-files -z -- demo)
for file in "${tracked[@]}"; do
  [ -e "$source_dir/$file" ] || continue
  mkdir -p "$work/$(dirname "$file")"
  cp "$source_dir/$file" "$work/$file"
done
sums() { (cd "$work" && find demo -type f -print0 | sort -z | xargs -0 sha1sum); }
make_demo() {
  bash "$work/demo/make.sh" "$tools/imgpack" >"$work/make.log" 2>&1 || {
    cat "$work/make.log"
    fail "make.sh failed"
    exit 1
  }
}
make_demo

for src in "$work"/demo/src/*.txt; do
  name="$(basename "$src" .txt)"
  if ! sed 's/$/\r/' "$src" | iconv -f UTF-8 -t SHIFT_JIS | cmp -s - "$work/demo/txt/$name.TXT"; then
    fail "demo/txt/$name.TXT is not today's demo/src/$name.txt"
  fi
done
for made in "$work"/demo/txt/*; do
  [ -e "$work/demo/src/$(basename "$made" .TXT).txt" ] || fail "demo/txt/$(basename "$made") has no source"
done

for file in "${tracked[@]}"; do
  [ ! -e "$source_dir/$file" ] || cmp -s "$source_dir/$file" "$work/$file" ||
    fail "make.sh rewrote $file, which git tracks: a clone gets it as it was committed"
done
declare -A is_tracked
for file in "${tracked[@]}"; do is_tracked["$file"]=1; done
while IFS= read -r -d '' file; do
  file="${file#./}"
  [ -n "${is_tracked[$file]:-}" ] && continue
  git -C "$source_dir" check-ignore -q --no-index "$file" || fail "make.sh made $file, which git does not ignore"
done < <(cd "$work" && find ./demo -type f -print0)
while IFS= read -r file; do
  fail "git tracks $file, which it ignores"
done < <(git -C "$source_dir" ls-files -ci --exclude-standard -- demo)

before="$(sums)"
printf 'not the script\r\n' >"$work/demo/txt/START.TXT"
touch -d '+1 hour' "$work/demo/txt/START.TXT"
make_demo
[ "$(sums)" = "$before" ] || fail "a second run did not make the same demo: $(diff <(echo "$before") <(sums) | head -5)"

[ "$failed" -eq 0 ] && echo "the demo made from a clean clone is the demo of today's sources"
exit "$failed"
