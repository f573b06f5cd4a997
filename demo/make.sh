#!/usr/bin/env bash
# Writes the demo game's scripts as the engine reads them: each src/NAME.txt
# (UTF-8, LF) becomes txt/NAME.TXT in Shift-JIS with CR LF line ends.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$here/txt"
for src in "$here"/src/*.txt; do
  name="$(basename "$src" .txt)"
  sed 's/$/\r/' "$src" | iconv -f UTF-8 -t SHIFT_JIS > "$here/txt/$name.TXT"
done
