# Helpers of the desktop suite, sourced by desktop_suite.sh: a display of
# one's own with its window manager, the program started on it, bounded
# waits for conditions, and what a window shows (its place, size, focus and
# pixels). Every process started here is remembered in `started` and ended
# by `end_started`; each lane (a display and its cases) runs in a subshell
# of its own with its own list.

started=()

# The last started first: the clients before their display.
end_started() {
  local i pid
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
  started=()
}

# Said on standard error, which no condition's output hides.
fail() {
  echo "FAIL [$case_name]: $*" >&2
  return 1
}

note() { echo "  [$case_name] $*" >&2; }

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds, or says
# that WHAT was not seen within the bound.
wait_for() {
  local limit="$1" what="$2" end
  shift 2
  end=$((SECONDS + limit))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || { fail "$what: not seen within ${limit} s"; return 1; }
    sleep 0.2
  done
}

# start_display: a 1280 x 1024 virtual display of the first free number,
# with openbox managing it on its installed settings (not the user's);
# exports DISPLAY.
start_display() {
  local fd_file="$work/display.$BASHPID"
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
  started+=($!)
  wait_for 30 "Xvfb's display number" test -s "$fd_file" || return 1
  export DISPLAY=":$(head -n1 "$fd_file")"
  XDG_CONFIG_HOME="$work/no-settings" openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  wait_for 30 "openbox on $DISPLAY" wm_running
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# make_game DIR SCRIPT_LINES: the suite's shared pictures and sounds, the
# installation file and START.TXT in Shift-JIS with CR LF line ends.
make_game() {
  local dir="$1"
  rm -rf "$dir"
  cp -r "$work/shared" "$dir"
  printf '[Reg]\r\nSubKey=qel-desktop\r\n' >"$dir/setup.ini"
  mkdir -p "$dir/txt"
  printf '::START\n%s\n::END\n' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t SHIFT_JIS >"$dir/txt/START.TXT"
}

# start_qel DIR [VAR=VALUE...]: the program on game DIR, with its lock,
# settings and cache inside it, no sound card, standard error in DIR/err.log;
# sets qel_pid.
start_qel() {
  local dir="$1"
  shift
  env QEL_GAME_DIR="$dir/" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    QEL_MEDIA_ROOTS= SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$qel" 2>"$dir/err.log" &
  qel_pid=$!
  started+=($qel_pid)
}

# wait_exit SECONDS: the program's exit code in exit_code, or 137 after
# killing it when it did not end within the bound; a sleep is the bound.
wait_exit() {
  local dog ended status pid rest=()
  sleep "$1" &
  dog=$!
  started+=($dog)
  wait -n -p ended "$qel_pid" "$dog"
  status=$?
  if [ "$ended" = "$qel_pid" ]; then
    exit_code=$status
    kill "$dog" 2>/dev/null
    wait "$dog" 2>/dev/null
  else
    kill -KILL "$qel_pid" 2>/dev/null
    wait "$qel_pid" 2>/dev/null
    exit_code=$?
  fi
  for pid in "${started[@]}"; do [ "$pid" = "$qel_pid" ] || [ "$pid" = "$dog" ] || rest+=("$pid"); done
  started=("${rest[@]}")
}

# end_left_program: a program that a failed case left running is killed.
end_left_program() {
  [[ " ${started[*]} " == *" ${qel_pid:-none} "* ]] || return 0
  wait_exit 0
}

# ended_well DIR: exit code 0, no X error, the settings and read marks written.
ended_well() {
  local dir="$1" ok=0
  [ "$exit_code" -eq 0 ] || { fail "exit code $exit_code"; ok=1; }
  if grep -q -E 'X Error|BadWindow' "$dir/err.log"; then
    fail "X error: $(grep -m1 -A2 -E 'X Error|BadWindow' "$dir/err.log" | tr '\n' ' ')"
    ok=1
  fi
  local file
  for file in system.dat readal.dat; do
    [ -s "$dir/save/$file" ] || { fail "save/$file not written"; ok=1; }
  done
  return $ok
}

# end_qel DIR: asks the program to end (it ends cleanly on SIGTERM) and
# checks that it did.
end_qel() {
  kill -TERM "$qel_pid" 2>/dev/null
  wait_exit 30
  ended_well "$1"
}

# The window whose title matches a pattern (the window manager's list: the
# program's window and its boxes name themselves in UTF-8 only).
window_titled() {
  local id
  id="$(wmctrl -l | awk -v p="$1" '{ id = $1; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, ""); if ($0 ~ p) { print id; exit } }')"
  [ -n "$id" ] && printf '%d\n' "$id"
}

# find_window SECONDS TITLE: waits for the window and sets win.
find_window() {
  wait_for "$1" "a window titled \"$2\"" window_titled "$2" >/dev/null || return 1
  win="$(window_titled "$2")"
}

# "X Y W H" of a window's inside, on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

screen_size() { xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }

at_geometry() { [ "$(geometry "$1")" = "$2" ]; }

full_screen() { at_geometry "$1" "0 0 $(screen_size)"; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# wait_full_screen WINDOW WHEN: at (0, 0) at the screen's size, and focused.
wait_full_screen() {
  if ! wait_for 20 "full screen $2" full_screen "$1"; then
    note "the window stands at $(geometry "$1") on a screen of $(screen_size)"
    return 1
  fi
  wait_for 10 "the focus on the game $2" active_is "$1"
}

# to_window WINDOW MODE PX PY: the window point where picture point (PX, PY)
# shows in screen mode MODE: 0 a window with the drawn menu bar above the
# picture; 1 the picture scaled over the screen, its shape kept; 2 the
# picture at its size in the middle.
to_window() {
  local size
  size="$(geometry "$1" | cut -d' ' -f3,4)"
  echo "$size" | awk -v mode="$2" -v px="$3" -v py="$4" '{
    w = $1; h = $2
    if (mode == 0) { printf "%d %d\n", px, py + h - 600; exit }
    s = 1
    if (mode == 1) s = (w / 1024 < h / 600) ? w / 1024 : h / 600
    printf "%d %d\n", (w - 1024 * s) / 2 + px * s, (h - 600 * s) / 2 + py * s }'
}

# click_picture WINDOW MODE PX PY: a left click on a picture point.
click_picture() {
  local xy
  xy="$(to_window "$1" "$2" "$3" "$4")"
  xdotool mousemove --window "$1" ${xy} click 1
}

# pixels WINDOW X Y W H: "R G B" a line of what the screen shows over a
# part of a window, rows top-down.
pixels() { "$tools/qel_screen_probe" "$@"; }

# window_pixel WINDOW X Y: "R G B" of a window point now.
window_pixel() { pixels "$1" "$2" "$3"; }

# near "R G B" "R G B": equal within a few levels (lossy movie frames).
near() {
  echo "$1 $2" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d > 6 || d < -6) exit 1 } }'
}

# picture_pixel WINDOW MODE PX PY: "R G B" where a picture point shows now.
picture_pixel() { window_pixel "$1" $(to_window "$1" "$2" "$3" "$4"); }

# shows WINDOW MODE PX PY "R G B": the picture point shows that colour.
shows() { near "$(picture_pixel "$1" "$2" "$3" "$4")" "$5"; }

# colours WINDOW X Y W H: how many colours a part of a window shows.
colours() { pixels "$@" | sort -u | wc -l; }
