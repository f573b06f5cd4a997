#!/usr/bin/env bash
# Types Japanese text into the comment box as a player would, on a virtual
# display (Xvfb) with xdotool, and compares what the box holds with the
# text's Shift-JIS bytes. Needs Xvfb, xdotool and python3; no input method:
# xdotool types each character as a key of its own.
# Usage: check_typing.sh BUILD_DIR [TEXT]
set -euo pipefail
build="$1"
text="${2:-日本語のコメントです。ab1}"
display=":${QEL_CHECK_DISPLAY:-97}"
out="$(mktemp)"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$out"' EXIT
sleep 1
DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$build/tests/qel_comment_box_typing" >"$out" &
program=$!
for _ in $(seq 50); do grep -q ready "$out" && break; sleep 0.2; done
sleep 0.5
DISPLAY="$display" xdotool type --delay 40 "$text"
[ -z "${QEL_CHECK_SHOT:-}" ] || DISPLAY="$display" import -window root "$QEL_CHECK_SHOT"
DISPLAY="$display" xdotool key Return
wait "$program"
got="$(sed -n 2p "$out")"
want="$(python3 -c 'import sys; print(sys.argv[1].encode("cp932").hex().upper())' "$text")"
echo "typed:    $text"
echo "box held: $(sed -n 3p "$out")"
if [ "$got" = "$want" ]; then echo "same Shift-JIS bytes: $got"; else echo "differ: got $got, want $want"; exit 1; fi
