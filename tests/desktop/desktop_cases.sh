# The desktop suite's cases, sourced by desktop_suite.sh; each runs on the
# display its lane started (desktop_helpers.sh) and returns non-zero when a
# check failed, having said which.

# What the games show (tests/desktop/desktop_game.cpp): the picture, the
# question's frame, the settings' page.
picture_colour="40 80 200"
frame_colour="32 160 64"
reset_colour="176 96 32"
page_colour="128 128 128"
control_colour="200 200 200"
yes_hover="224 255 160"
no_hover="96 255 160"

# The lines that show the suite's picture over the whole picture area.
picture_lines=$'mode(1)\nspr(4)\nbgon("back", 0, 0)\nud(0)'

# question_up WINDOW MODE [FRAME]: the quit question (or the one of that
# frame colour) shows, faded in whole.
question_up() { shows "$1" "$2" 344 216 "${3:-$frame_colour}"; }

question_gone() { ! question_up "$@"; }

# point_at WINDOW MODE yes|no: the pointer on the question's button, which
# shows it is under the pointer (so the program has taken every earlier
# input too).
point_at() {
  local hover
  hover="$([ "$3" = yes ] && echo "$yes_hover" || echo "$no_hover")"
  xdotool mousemove --window "$1" $(to_window "$1" "$2" ${!3})
  wait_for 10 "the pointer over $3" shows "$1" "$2" ${!3} "$hover"
}

# answer WINDOW MODE yes|no: one click on the question's button.
answer() { point_at "$@" && xdotool click 1; }

# (a) RUNS exits through the answered quit question. Without the question's
# own pictures the question is the system box, which QEL_AUTO_ANSWER answers.
case_exits() {
  local runs="$1" dir="$work/exits.$BASHPID" run bad=0
  make_game "$dir" $'title("qel-a")\nwait(300)\nexit\npause'
  rm -f "$dir"/GRP/*_yn.abm
  for run in $(seq "$runs"); do
    rm -rf "$dir/save"
    start_qel "$dir" QEL_AUTO_ANSWER=ok
    wait_exit 60
    ended_well "$dir" 2>"$dir/why" || { bad=$((bad + 1)); note "exit $run of $runs: $(sed 's/^FAIL \[[^]]*\]: //' "$dir/why" | paste -sd ';')"; }
  done
  [ "$bad" -eq 0 ] || fail "$bad of $runs exits went wrong"
}

# switch_away_and_back WINDOW WHEN: another window takes the focus, then the
# game gets it back, in full screen.
switch_away_and_back() {
  local other
  find_window 30 '^xmessage$' || return 1
  other="$win"
  xdotool windowactivate "$other"
  wait_for 10 "the other window focused ($2)" active_is "$other" || return 1
  xdotool windowactivate "$1"
  wait_full_screen "$1" "after switching to another window and back ($2)"
}

# (b) Full screen in modes 1 and 2: when started, after switching to another
# window and back, and after the settings' switch.
case_full_screen() {
  local dir="$work/full.$BASHPID" mode ok=0
  xmessage -geometry 240x80+40+40 "another window" &
  started+=($!)
  for mode in 1 2; do
    make_game "$dir" "title(\"qel-b\")"$'\n'"$picture_lines"$'\nmemo("ready")\npause\npause'
    start_qel "$dir" QEL_SCREEN_MODE="$mode"
    find_window 60 "^qel-b － ready$" || return 1
    wait_full_screen "$win" "when started in mode $mode" || ok=1
    switch_away_and_back "$win" "started in mode $mode" || ok=1
    end_qel "$dir" || ok=1
  done
  make_game "$dir" "title(\"qel-b\")"$'\n'"$picture_lines"$'\nmemo("ready")\nfloat(9)\npause'
  start_qel "$dir" QEL_SCREEN_MODE=0
  find_window 60 "^qel-b － ready$" || return 1
  wait_for 30 "the settings" settings_up "$win" 0 || return 1
  click_picture "$win" 0 $full1
  wait_full_screen "$win" "after the settings' switch to mode 1" || ok=1
  wait_for 30 "the settings in mode 1" settings_up "$win" 1 || return 1
  click_picture "$win" 1 $full2
  wait_full_screen "$win" "after the settings' switch to mode 2" || ok=1
  switch_away_and_back "$win" "switched to mode 2 by the settings" || ok=1
  end_qel "$dir" || ok=1
  return $ok
}

bar_of() { pixels "$1" 0 0 1024 20 | md5sum; }

# no_menu_open WINDOW BAR WHEN: the drawn menu bar as it was before (BAR,
# from bar_of), and no popup under it: the picture there is one colour.
no_menu_open() {
  if [ "$(bar_of "$1")" != "$2" ] || [ "$(colours "$1" 0 20 300 150)" -ne 1 ]; then
    fail "the menu is open $3"
    return 1
  fi
}

# ask_quit WINDOW MODE close|alt+F4: the game focused, the window manager's
# close asked for by a tool or by the player's keys, and the quit question
# up. Alt is let go once the question shows, as a player's hand does.
ask_quit() {
  xdotool windowactivate "$1"
  wait_for 10 "the focus on the game" active_is "$1" || return 1
  if [ "$3" = close ]; then wmctrl -i -c "$1"; else xdotool keydown alt key F4; fi
  wait_for 30 "the quit question after $3" question_up "$1" "$2"
  local up=$?
  [ "$3" = close ] || xdotool keyup alt
  return $up
}

# (c) The quit question, asked by the window's close and by Alt+F4, answered
# by one click each; no menu left open; yes ends the program cleanly.
case_quit_by_mouse() {
  local dir="$work/quit.$BASHPID" bar ok=0 how
  make_game "$dir" "title(\"qel-c\")"$'\n'"$picture_lines"$'\nmemo("ready")\npause\npause'
  start_qel "$dir"
  find_window 60 "^qel-c － ready$" || return 1
  wait_for 30 "the picture" shows "$win" 0 5 5 "$picture_colour" || return 1
  bar="$(bar_of "$win")"
  for how in close alt+F4; do
    ask_quit "$win" 0 "$how" || return 1
    point_at "$win" 0 no || return 1
    no_menu_open "$win" "$bar" "with the quit question after $how" || ok=1
    xdotool click 1
    wait_for 10 "the quit question answered by one click on no (after $how)" question_gone "$win" 0 || ok=1
    no_menu_open "$win" "$bar" "after no (the question after $how)" || ok=1
  done
  ask_quit "$win" 0 alt+F4 || return 1
  answer "$win" 0 yes
  wait_exit 30
  ended_well "$dir" || ok=1
  return $ok
}

# click_box WINDOW: a click on the middle of the one button of our message
# box, found down its middle (the button's face is lighter than the box).
click_box() {
  local w h ys
  read -r w h < <(geometry "$1" | cut -d' ' -f3,4)
  ys="$(pixels "$1" $((w / 2)) 0 1 "$h" | awk '$0 == "105 102 99" { print NR - 1 }')"
  [ -n "$ys" ] || { fail "no button in the box"; return 1; }
  xdotool mousemove --window "$1" $((w / 2)) $((($(echo "$ys" | head -n1) + $(echo "$ys" | tail -n1)) / 2)) click 1
}

# (d) A message box in full screen, answered by a click: the game stays in
# full screen and has the focus.
case_box_in_full_screen() {
  local dir="$work/box.$BASHPID" ok=0 box
  make_game "$dir" "title(\"qel-d\")"$'\n'"$picture_lines"$'\nmemo("ready")\npause\nmovie("none")\nmemo("after")\npause'
  start_qel "$dir" QEL_SCREEN_MODE=1
  find_window 60 "^qel-d － ready$" || return 1
  wait_full_screen "$win" "before the box" || return 1
  xdotool key Return
  find_window 30 '^QEL$' || return 1
  box="$win"
  click_box "$box" || return 1
  find_window 30 "^qel-d － after$" || return 1
  wait_full_screen "$win" "after the box was answered" || ok=1
  end_qel "$dir" || ok=1
  return $ok
}

# (f) The window closed while the settings' reset question is open: the
# close is kept, and the quit question asked over the reset question or
# after it; each question is answered no as it shows.
case_close_during_reset() {
  local dir="$work/reset.$BASHPID" ok=0 quit_no=0 reset_no=0 shown
  make_game "$dir" "title(\"qel-f\")"$'\n'"$picture_lines"$'\nmemo("ready")\nfloat(9)\npause'
  start_qel "$dir" QEL_SCREEN_MODE=0
  find_window 60 "^qel-f － ready$" || return 1
  wait_for 30 "the settings" settings_up "$win" 0 || return 1
  click_picture "$win" 0 $reset
  wait_for 30 "the reset question" question_up "$win" 0 "$reset_colour" || return 1
  xdotool windowactivate "$win"
  wait_for 10 "the focus on the game" active_is "$win" || return 1
  wmctrl -i -c "$win"
  while [ $((quit_no + reset_no)) -lt 2 ]; do
    if [ "$quit_no" -eq 0 ] && [ "$reset_no" -eq 1 ]; then
      wait_for 30 "the quit question for the close, after the reset question" question_up "$win" 0 || return 1
    else
      wait_for 30 "a question" question_up_either "$win" || return 1
    fi
    shown="$frame_colour"
    question_up "$win" 0 || shown="$reset_colour"
    answer "$win" 0 no
    wait_for 10 "no answered" question_gone "$win" 0 "$shown" || return 1
    if [ "$shown" = "$frame_colour" ]; then quit_no=1; else reset_no=1; fi
  done
  wait_for 10 "the settings after both questions" settings_up "$win" 0 || ok=1
  end_qel "$dir" || ok=1
  return $ok
}

# settings_up WINDOW MODE: the settings' page shows with its controls drawn,
# as it is once it takes input.
settings_up() { shows "$1" "$2" 5 5 "$page_colour" && shows "$1" "$2" $reset "$control_colour"; }

question_up_either() { question_up "$1" 0 || question_up "$1" 0 "$reset_colour"; }

# The grey level of the AVI at a window point, or nothing where none shows
# (its darkest frame is 16; black is no frame).
grey_at() {
  window_pixel "$1" "$2" "$3" |
    awk '{ if ($2 >= 12 && $1 - $2 <= 6 && $2 - $1 <= 6 && $2 - $3 <= 6 && $3 - $2 <= 6) print $2 }'
}

greys_at() { [ -n "$(grey_at "$@")" ]; }

# grey_moves WINDOW X Y LEVEL: the AVI shows another frame than LEVEL.
grey_moves() {
  local now
  now="$(grey_at "$1" "$2" "$3")"
  [ -n "$now" ] && [ $((now - $4)) -gt 4 -o $(($4 - now)) -gt 4 ]
}

audio_size() { stat -c %s "$1"; }

# silent FILE FROM [TO]: the sound written from byte FROM on (up to TO) is silence.
silent() {
  local to="${3:-$(audio_size "$1")}"
  [ "$(tail -c +$(($2 + 1)) "$1" | head -c $((to - $2)) | tr -d '\0' | wc -c)" -eq 0 ]
}

sounds_after() { ! silent "$1" "$2"; }

# held WINDOW X Y WHEN: the frame at a window point and the sound stay as
# they are for two seconds at least (20 frames of the AVI), the frame's level
# then in held_level: a hold can only be seen as nothing moving for a while.
held() {
  local level from look
  level="$(grey_at "$1" "$2" "$3")"
  [ -n "$level" ] || { fail "no AVI frame under the question $4"; return 1; }
  from="$(audio_size "$audio")"
  for look in $(seq 10); do
    if grey_moves "$1" "$2" "$3" "$level"; then fail "the AVI went on under the question $4"; return 1; fi
    sleep 0.2
  done
  silent "$audio" "$from" || { fail "the AVI's sound went on under the question $4"; return 1; }
  held_level="$level"
}

# (e) The quit question over an AVI, in a window and in full screen mode 2:
# the AVI held (its frame still where it stood, silent), going on after no,
# staying held and silent after yes.
case_question_over_avi() {
  local dir="$work/avi.$BASHPID" ok=0 level from mode x y
  audio="$dir/audio.raw"
  for mode in 0 2; do
    make_game "$dir" "title(\"qel-e\")"$'\n'"$picture_lines"$'\nmemo("ready")\navi("grey")\npause\npause'
    start_qel "$dir" QEL_SCREEN_MODE=$mode SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
    find_window 60 "^qel-e － ready$" || return 1
    # In a window a point of the picture; in mode 2 a corner of the screen,
    # outside the picture, which the AVI covers too.
    if [ "$mode" -eq 0 ]; then read -r x y < <(to_window "$win" 0 100 100); else
      wait_full_screen "$win" "with the AVI" || return 1
      x=10 y=10
    fi
    wait_for 30 "the AVI (mode $mode)" greys_at "$win" "$x" "$y" || return 1
    level="$(grey_at "$win" "$x" "$y")"
    wait_for 10 "the AVI playing (mode $mode)" grey_moves "$win" "$x" "$y" "$level" || return 1
    ask_quit "$win" "$mode" close || return 1
    held_level="$level"
    held "$win" "$x" "$y" "(mode $mode)" || ok=1
    from="$(audio_size "$audio")"
    answer "$win" "$mode" no
    wait_for 10 "no answered (mode $mode)" question_gone "$win" "$mode" || ok=1
    wait_for 10 "the AVI going on after no (mode $mode)" grey_moves "$win" "$x" "$y" "$held_level" || ok=1
    wait_for 10 "the AVI's sound after no (mode $mode)" sounds_after "$audio" "$from" || ok=1
    if [ "$mode" -eq 2 ]; then end_qel "$dir" || ok=1; continue; fi
    ask_quit "$win" 0 close || return 1
    from="$(audio_size "$audio")"
    answer "$win" 0 yes
    wait_exit 30
    ended_well "$dir" || ok=1
    silent "$audio" "$from" || { fail "the AVI's sound played after yes"; ok=1; }
  done
  return $ok
}
