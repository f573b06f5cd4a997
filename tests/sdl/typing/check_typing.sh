#!/usr/bin/env bash
# Types Japanese text into the comment box as a player would, on a virtual
# display (Xvfb) with xdotool, and compares what the box holds with each
# text's Shift-JIS bytes. Needs Xvfb, xdotool, xmodmap and python3; no input
# method: each character comes as a key press of its own.
# Usage: check_typing.sh BUILD_DIR [TEXT...]
# Without texts it types a sentence, texts that end in kanji and single
# kanji. QEL_CHECK_ROUNDS types every text that many times (1);
# QEL_CHECK_DELAY is xdotool's delay between keys in milliseconds (40).
# QEL_CHECK_SEND says how a character that no key gives is sent:
#   mapped  (the default) every such character of the text is bound to a
#           spare keycode of its own before the program starts, and xdotool
#           only presses keys;
#   remap   xdotool's own way: for each such character it binds a spare
#           keycode, presses it and unbinds it at once, so a program that
#           reads the press after the unbinding finds no character there
#           (SDL then sends no text): on a busy machine some are lost.
set -euo pipefail
build="$1"
shift
texts=("$@")
[ "${#texts[@]}" -gt 0 ] || texts=("日本語のコメントです。ab1" "2 灯台" "ab夜" "灯台" "夜" "字")
rounds="${QEL_CHECK_ROUNDS:-1}"
delay="${QEL_CHECK_DELAY:-40}"
send="${QEL_CHECK_SEND:-mapped}"
case "$send" in remap | mapped) ;; *) echo "QEL_CHECK_SEND is remap or mapped, not $send" >&2; exit 2 ;; esac
display=":${QEL_CHECK_DISPLAY:-97}"
export DISPLAY="$display"
out="$(mktemp)"
xvfb=""
stop_xvfb() {
  [ -n "$xvfb" ] || return 0
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}
trap 'stop_xvfb; rm -f "$out"' EXIT
# -noreset: the keys mapped before a start must outlive the clients that map them.
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "no display $display" >&2; exit 1; }

# mapped: the characters of the text beyond ASCII on the keycodes that have
# no symbol, one each; the program reads the keymap when it starts.
map_keys() {
  local chars spare i=0 c
  chars="$(python3 -c 'import sys; print(" ".join(sorted({"U%04X" % ord(c) for c in sys.argv[1] if ord(c) > 126})))' "$1")"
  [ -n "$chars" ] || return 0
  read -r -a spare <<<"$(xmodmap -pke | awk 'NF == 3 { print $2 }' | tr '\n' ' ')"
  for c in $chars; do
    [ "$i" -lt "${#spare[@]}" ] || { echo "more characters than spare keycodes (${#spare[@]})" >&2; exit 2; }
    xmodmap -e "keycode ${spare[$i]} = $c"
    i=$((i + 1))
  done
}
unmap_keys() {
  xmodmap -pke | awk '$4 ~ /^U[0-9A-F]+$/ { print "keycode " $2 " =" }' | xmodmap - 2>/dev/null || true
}

lost=0 ended=0
for ((round = 1; round <= rounds; round++)); do
  for text in "${texts[@]}"; do
    [ "$send" = remap ] || map_keys "$text"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/tests/qel_comment_box_typing" >"$out" &
    program=$!
    for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
    # Keys go to the window that has the focus: the program's, once it is shown.
    window="$(xdotool search --sync --name '^comment box$' | head -1)"
    for _ in $(seq 100); do [ "$(xdotool getwindowfocus)" = "$window" ] && break; sleep 0.1; done
    xdotool type --delay "$delay" "$text"
    [ -z "${QEL_CHECK_SHOT:-}" ] || import -window root "$QEL_CHECK_SHOT"
    xdotool key Return
    code=0
    wait "$program" || code=$?
    [ "$send" = remap ] || unmap_keys
    got="$(sed -n 2p "$out")"
    want="$(python3 -c 'import sys; print(sys.argv[1].encode("cp932").hex().upper())' "$text")"
    if [ "$got" = "$want" ]; then
      echo "typed \"$text\": the box holds the same Shift-JIS bytes ($got)"
    else
      echo "typed \"$text\": the box holds \"$(sed -n 3p "$out")\" ($got, want $want)"
      lost=$((lost + 1))
    fi
    if [ "$code" -ne 0 ]; then
      echo "  and the program ended with code $code"
      ended=$((ended + 1))
    fi
  done
done
echo "$send: $lost of $((rounds * ${#texts[@]})) texts came out otherwise, $ended runs ended with an error"
[ "$lost" -eq 0 ] && [ "$ended" -eq 0 ]
