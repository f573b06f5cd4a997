#!/usr/bin/env bash
# Writes the demo game as the engine reads it: each src/NAME.txt (UTF-8, LF)
# becomes txt/NAME.TXT in Shift-JIS with CR LF line ends, and, given the path
# of imgpack, the pictures of art/ become GRP/ (the backgrounds as packed
# ".dat", the characters, window parts and yes/no questions as ".abm", the
# lamp as an animation, the logo and the ending list's background as BMP),
# and moviepack, beside it, makes the movie movie/beam.mpg of the night, the
# lamp and the movie's sound; listpack writes the galleries' lists of
# lists/ and aospack packs them into SCR.AOS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$here/txt"
for src in "$here"/src/*.txt; do
  name="$(basename "$src" .txt)"
  sed 's/$/\r/' "$src" | iconv -f UTF-8 -t SHIFT_JIS > "$here/txt/$name.TXT"
done
"$here/make_sounds.sh"
imgpack="${1:-}"
[ -n "$imgpack" ] || exit 0
art="$here/art" grp="$here/GRP"
# GRP/ is made whole each time, so that a picture art/ no longer has (an
# earlier "namewnd1.abm" would lay its plate over every window) is gone too.
rm -rf "$grp"
mkdir -p "$grp"
"$imgpack" --abm32 --dat "$art/night.png" "$grp/night.dat"
"$imgpack" --abm32 --dat "$art/title.png" "$grp/title.dat"
"$imgpack" --bmp24 "$art/ld_logo.png" "$grp/ld_logo.bmp"
"$imgpack" --bmp24 "$art/endm_bk.png" "$grp/endm_bk.bmp"
for pic in save_bk load_bk cfm_bk0 cfm_bk1; do
  "$imgpack" --bmp24 "$art/$pic.png" "$grp/$pic.bmp"
done
"$imgpack" --abm32 "$art/keeper.png" "$grp/keeper.abm"
"$imgpack" --abm32 "$art/visitor.png" "$grp/visitor.abm"
"$imgpack" --kind3 "$art/lamp.frames" "$art/lamp.seq" "$grp/lamp.abm"
for pic in cgm_bk0 cgm_bk1 cgm000 cgm100 hm_bk0 hm000 bgmm_bk cg02 cg03; do
  "$imgpack" --bmp24 "$art/$pic.png" "$grp/$pic.bmp"
done
"$imgpack" --bmp24 "$art/night.png" "$grp/cg01.bmp"
for pic in cgm_cp cgm_no hm_cp hm_no bgmm_cp bgmm000; do
  "$imgpack" --abm32 "$art/$pic.png" "$grp/$pic.abm"
done
tools="$(dirname "$imgpack")"
lists=()
for desc in "$here"/lists/cglist*.txt "$here"/lists/hmlist*.txt; do
  name="$(basename "$desc" .txt)"
  kind=pictures
  [[ "$name" == hmlist* ]] && kind=scenes
  "$tools/listpack" "$kind" "$desc" "$here/$name.dat"
  lists+=("$here/$name.dat")
done
"$tools/aospack" "$here/SCR.AOS" "${lists[@]}"
rm -f "${lists[@]}"
for pic in frame pp fp btn bauto bskip bqsave bqload bsave bload bconfig qload_yn end_yn title_yn cfini_yn \
    save_cp load_cp save_yn load_yn cfm_cp; do
  "$imgpack" --abm32 "$art/$pic.png" "$grp/$pic.abm"
done
"$(dirname "$imgpack")/moviepack" --size 768x432 --fps 25 --seconds 6 --toward 150,200 \
  --sprite "82,120,$(printf "$art/lamp%d.png," 0 1 2 3 4 5 6 7 | sed 's/,$//')" \
  --sound "$here/movie/beam.wav" "$art/night.png" "$here/movie/beam.mpg"
rm -f "$here/movie/beam.wav"
