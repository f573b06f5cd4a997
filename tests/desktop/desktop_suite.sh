#!/usr/bin/env bash
# The real program on a desktop: virtual displays of the suite's own (Xvfb),
# each managed by openbox, on small games written here, checked for what only
# a window manager shows: (a) exits through the answered quit question, with
# code 0, no X error and the settings and read marks written, on four
# displays side by side; (b) full screen at (0, 0) at the screen's size;
# (c) the quit question answered by mouse, with no menu left open; (d) a box
# in full screen; (e) the quit question over an AVI; (f) the window closed
# during the settings' reset question. Every wait is for a
# condition (a title, a place, a pixel, a file), each with its bound; every
# process started is ended. No sound card: SDL's dummy and disk drivers.
# Skips (exit 77) when Xvfb or openbox is missing.
# Usage: desktop_suite.sh QEL TOOLS [EXITS]
#   TOOLS: the folder of qel_desktop_game and qel_screen_probe.
#   EXITS: the exits of (a), spread over the four displays (60).
set -uo pipefail
qel="$1"
tools="$2"
exits="${3:-60}"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "desktop suite skipped: $tool is missing (bash tools/setup.sh installs it)"
    exit 77
  fi
done
for tool in xdotool xwininfo xprop xmessage wmctrl iconv; do
  command -v "$tool" >/dev/null || { echo "desktop suite: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done

source "$here/desktop_helpers.sh"
source "$here/desktop_cases.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/qel-desktop-XXXXXX")"
lanes=()
end_lanes() {
  local pid
  for pid in "${lanes[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${lanes[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap end_lanes EXIT
trap 'exit 143' INT TERM HUP

"$tools/qel_desktop_game" "$work/shared" || { echo "desktop suite: cannot write the games"; exit 1; }
source "$work/shared/places.sh"
rm "$work/shared/places.sh"

# run_case NAME FUNCTION ARGS...: one case, its verdict and its time.
run_case() {
  local start=$SECONDS
  case_name="$1"
  shift
  if "$@"; then echo "PASS [$case_name] in $((SECONDS - start)) s"; else echo "FAIL [$case_name] in $((SECONDS - start)) s"; fi
  end_left_program
}

# A lane: a display of its own, its share of the exits, then its cases
# (name and function, in pairs).
lane() {
  trap end_started EXIT
  trap 'exit 143' INT TERM HUP
  local display="$1" share="$2"
  shift 2
  case_name="display $display"
  start_display || exit 1
  run_case "a: exits on display $display" case_exits "$share"
  while [ $# -gt 0 ]; do
    run_case "$1" "$2"
    shift 2
  done
}

start=$SECONDS
share=$(((exits + 3) / 4))
lane 1 "$share" "b: full screen" case_full_screen >"$work/lane1.log" 2>&1 &
lanes+=($!)
lane 2 "$share" "c: quit question by mouse" case_quit_by_mouse >"$work/lane2.log" 2>&1 &
lanes+=($!)
lane 3 "$share" "d: box in full screen" case_box_in_full_screen \
  "f: close during the settings' reset question" case_close_during_reset >"$work/lane3.log" 2>&1 &
lanes+=($!)
lane 4 "$share" "e: quit question over an AVI" case_question_over_avi >"$work/lane4.log" 2>&1 &
lanes+=($!)
for pid in "${lanes[@]}"; do wait "$pid"; done
lanes=()
cat "$work"/lane*.log
passed="$(cat "$work"/lane*.log | grep -c '^PASS')"
failed="$(cat "$work"/lane*.log | grep -c '^FAIL \[[^]]*\] in')"
echo "desktop suite: $passed passed, $failed failed, in $((SECONDS - start)) s"
[ "$failed" -eq 0 ] && [ "$passed" -eq 9 ]
