#!/usr/bin/env bash
# Writes the demo game as the engine reads it: each src/NAME.txt (UTF-8, LF)
# becomes txt/NAME.TXT in Shift-JIS with CR LF line ends, and, given the path
# of imgpack, the pictures of art/ become GRP/ (the backgrounds as packed
# ".dat", the characters, window parts, tooltips and yes/no questions as
# ".abm", the lamp as an animation, the logo and the ending list's background
# as BMP), and moviepack, beside it, makes the movie movie/beam.mpg of the
# night, the lamp and the movie's sound; listpack writes the galleries' lists
# of lists/ and aospack packs them into SCR.AOS. None of these is kept in
# git. A script is written when its contents change (a script left by an
# earlier checkout may be newer than its source); every other file is made
# only when it is missing or older than one of its sources (this script and
# the tool that makes it among them), so a second run takes no time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
self="$here/make.sh"

# True when the file (the first argument) is missing or older than any of
# the sources after it.
stale() {
  local out="$1" src
  shift
  [ -e "$out" ] || return 0
  for src in "$@"; do
    [ "$src" -nt "$out" ] && return 0
  done
  return 1
}

mkdir -p "$here/txt"
scripts=()
for src in "$here"/src/*.txt; do
  out="$here/txt/$(basename "$src" .txt).TXT"
  scripts+=("$(basename "$out")")
  sed 's/$/\r/' "$src" | iconv -f UTF-8 -t SHIFT_JIS > "$out.new"
  if cmp -s "$out.new" "$out"; then rm "$out.new"; else mv "$out.new" "$out"; fi
done
# A script whose source is gone goes too.
for file in "$here"/txt/*; do
  [[ " ${scripts[*]} " == *" $(basename "$file") "* ]] || rm -f "$file"
done
"$here/make_sounds.sh"
imgpack="${1:-}"
[ -n "$imgpack" ] || exit 0
tools="$(dirname "$imgpack")"
art="$here/art" grp="$here/GRP"
mkdir -p "$grp"
made=()

# pack FORMAT SOURCE NAME: art/SOURCE.png packed by imgpack into GRP/NAME.
pack() {
  local format="$1" src="$art/$2.png" out="$grp/$3"
  made+=("$3")
  stale "$out" "$src" "$self" "$imgpack" || return 0
  if [ "$format" = dat ]; then
    "$imgpack" --abm32 --dat "$src" "$out"
  else
    "$imgpack" "--$format" "$src" "$out"
  fi
}

pack dat night night.dat
pack dat title title.dat
pack bmp24 night cg01.bmp
for pic in ld_logo endm_bk save_bk load_bk cfm_bk0 cfm_bk1 cgm_bk0 cgm_bk1 cgm000 cgm100 hm_bk0 hm000 bgmm_bk \
    cg02 cg03; do
  pack bmp24 "$pic" "$pic.bmp"
done
for pic in keeper visitor cgm_cp cgm_no hm_cp hm_no bgmm_cp bgmm000 frame pp fp btn bauto bskip bqsave bqload \
    bsave bload bconfig tsave tload tconfig tqsave tqload tauto tskip blprev blnext blfirst bllast blclose \
    qload_yn end_yn title_yn cfini_yn save_cp load_cp save_yn load_yn cfm_cp; do
  pack abm32 "$pic" "$pic.abm"
done
made+=(lamp.abm)
if stale "$grp/lamp.abm" "$art/lamp.frames" "$art/lamp.seq" "$art"/lamp[0-9].png "$self" "$imgpack"; then
  "$imgpack" --kind3 "$art/lamp.frames" "$art/lamp.seq" "$grp/lamp.abm"
fi
# A picture that art/ no longer makes goes (an earlier "namewnd1.abm" would
# lay its plate over every window).
for file in "$grp"/*; do
  [[ " ${made[*]} " == *" $(basename "$file") "* ]] || rm -f "$file"
done

lists=()
for desc in "$here"/lists/cglist*.txt "$here"/lists/hmlist*.txt; do
  lists+=("$desc")
done
if stale "$here/SCR.AOS" "${lists[@]}" "$self" "$tools/listpack" "$tools/aospack"; then
  packed=()
  for desc in "${lists[@]}"; do
    name="$(basename "$desc" .txt)"
    kind=pictures
    [[ "$name" == hmlist* ]] && kind=scenes
    "$tools/listpack" "$kind" "$desc" "$here/$name.dat"
    packed+=("$here/$name.dat")
  done
  "$tools/aospack" "$here/SCR.AOS" "${packed[@]}"
  rm -f "${packed[@]}"
fi

# The movie's sound, movie/beam.wav, is kept beside it for the next run.
if stale "$here/movie/beam.mpg" "$here/movie/beam.wav" "$art/night.png" "$art"/lamp[0-7].png "$self" \
    "$tools/moviepack"; then
  "$tools/moviepack" --size 768x432 --fps 25 --seconds 6 --toward 150,200 \
    --sprite "82,120,$(printf "$art/lamp%d.png," 0 1 2 3 4 5 6 7 | sed 's/,$//')" \
    --sound "$here/movie/beam.wav" "$art/night.png" "$here/movie/beam.mpg"
fi
