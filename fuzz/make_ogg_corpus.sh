#!/usr/bin/env bash
# Writes the seeds of fuzz_ogg into fuzz/corpus/ogg: short tones synthesised
# with sox and encoded with oggenc (fixed serial numbers, so the files come
# out the same each time) in the formats the channels meet, more channels,
# a chained stream whose links differ, and one with a damaged page.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/corpus/ogg"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

tone() {  # name rate channels seconds
  sox -R -n -r "$2" -c "$3" -b 16 -t wavpcm "$work/$1.wav" synth "$4" sine 440 fade 0.01 "$4" 0.01 vol 0.3
  oggenc -Q -q 0 -s 1 -o "$work/$1.ogg" "$work/$1.wav"
}
tone mono22 22050 1 0.3
tone stereo44 44100 2 0.4
tone mono11 11025 1 0.2
tone six48 48000 6 0.2
cp "$work/mono22.ogg" "$work/stereo44.ogg" "$work/mono11.ogg" "$work/six48.ogg" "$out/"
cat "$work/mono22.ogg" "$work/stereo44.ogg" > "$out/chained.ogg"
# A byte of the last page's body changed: its checksum fails, a hole.
cp "$work/stereo44.ogg" "$out/hole.ogg"
size=$(stat -c %s "$out/hole.ogg")
printf '\x5a' | dd of="$out/hole.ogg" bs=1 seek=$((size - 40)) conv=notrunc status=none
