#!/usr/bin/env bash
# Synthesises the demo game's sounds with sox and encodes them with oggenc, in
# the formats of their channels: BGM/night.ogg (an eight-second loop of calm
# chords, 44.1 kHz stereo) and the music room's sixteen tracks, BGM/bgm01.ogg
# to bgm16.ogg, SE/waves.ogg (eight seconds of surf for the ambience,
# 22.05 kHz stereo), SE/bell.ogg (a bell, 22.05 kHz stereo),
# CV/aa0001.ogg (a short vowel for the keeper, 44.1 kHz mono), the
# screens' clips, said as effects (22.05 kHz stereo): the logo's six chimes
# and, for each of the six speakers, the quick-load (also the load screen's),
# back-to-title and save questions (rising), the farewell after quitting and
# the word after a save (falling); and the
# sound of the movie, movie/beam.wav (six seconds of the sea under a slow
# chord, 44.1 kHz stereo), which make.sh packs into the movie. A sound is
# made only when it is missing or older than this script.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
self="$here/make_sounds.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/BGM" "$here/SE" "$here/CV" "$here/movie"

# True when the file is missing or older than this script.
stale() { [ ! -e "$1" ] || [ "$self" -nt "$1" ]; }

# One chord of two seconds: soft tones that swell and fade, so that the
# chords join without clicks and the loop closes on itself.
chord() {
  local out="$1"
  shift
  local parts=()
  for f in "$@"; do
    sox -R -n -r 44100 -c 1 "$work/tone$f.wav" synth 2 sine "$f" fade h 0.35 2 0.6 vol 0.2
    parts+=("$work/tone$f.wav")
  done
  sox -R -m "${parts[@]}" "$out"
}
# The four chords, made once and only for a piece that is made.
chords() {
  [ -e "$work/c4.wav" ] && return
  chord "$work/c1.wav" 130.81 261.63 329.63 392.00   # C
  chord "$work/c2.wav" 110.00 220.00 261.63 329.63   # Am
  chord "$work/c3.wav" 87.31 174.61 220.00 261.63    # F
  chord "$work/c4.wav" 98.00 196.00 246.94 293.66    # G
}
if stale "$here/BGM/night.ogg"; then
  chords
  sox -R "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/c4.wav" -b 16 -c 2 "$work/night.wav" \
    reverb 30 50 60 norm -6
  oggenc -Q -q 3 -o "$here/BGM/night.ogg" "$work/night.wav"
fi
# The music room's tracks: the night's music, then two shorter pieces of
# the same chords in other orders.
if stale "$here/BGM/bgm01.ogg" || [ "$here/BGM/night.ogg" -nt "$here/BGM/bgm01.ogg" ]; then
  cp "$here/BGM/night.ogg" "$here/BGM/bgm01.ogg"
fi
if stale "$here/BGM/bgm02.ogg"; then
  chords
  sox -R "$work/c2.wav" "$work/c3.wav" "$work/c1.wav" "$work/c4.wav" -b 16 -c 2 "$work/bgm02.wav" reverb 30 50 60 norm -6
  oggenc -Q -q 3 -o "$here/BGM/bgm02.ogg" "$work/bgm02.wav"
fi
if stale "$here/BGM/bgm03.ogg"; then
  chords
  sox -R "$work/c3.wav" "$work/c4.wav" "$work/c2.wav" -b 16 -c 2 "$work/bgm03.wav" reverb 30 50 60 norm -6
  oggenc -Q -q 3 -o "$here/BGM/bgm03.ogg" "$work/bgm03.wav"
fi
# The room's thirteen further tracks, bgm04 to bgm16: six seconds each, three
# of the chords in another order, raised or lowered by a few semitones, so
# that every button of the room plays something.
orders=(c1c3c4 c2c4c1 c4c1c2 c3c2c4 c1c4c2 c2c1c3 c4c3c1 c3c1c2 c1c2c4 c2c3c1 c4c2c3 c3c4c1 c1c3c2)
shifts=(200 -300 500 -200 300 -500 100 400 -100 700 -400 200 -700)
for i in "${!orders[@]}"; do
  n="$(printf 'bgm%02d' $((i + 4)))" o="${orders[$i]}"
  stale "$here/BGM/$n.ogg" || continue
  chords
  sox -R "$work/${o:0:2}.wav" "$work/${o:2:2}.wav" "$work/${o:4:2}.wav" -b 16 -c 2 "$work/$n.wav" \
    pitch "${shifts[$i]}" reverb 30 50 60 norm -6
  oggenc -Q -q 2 -o "$here/BGM/$n.ogg" "$work/$n.wav"
done

# Surf: pink noise that rises and falls twice in eight seconds.
if stale "$here/SE/waves.ogg"; then
  sox -R -n -r 22050 -c 2 -b 16 "$work/waves.wav" synth 8 pinknoise lowpass 900 \
    tremolo 0.25 70 fade h 0.2 8 0.2 norm -12
  oggenc -Q -q 2 -o "$here/SE/waves.ogg" "$work/waves.wav"
fi

# A bell: a plucked note with a fading overtone.
if stale "$here/SE/bell.ogg"; then
  sox -R -n -r 22050 -c 1 "$work/b1.wav" synth 1.6 pluck A5 fade l 0 1.6 1.5
  sox -R -n -r 22050 -c 1 "$work/b2.wav" synth 1.6 sine 2093 fade l 0 1.6 1.6 vol 0.3
  sox -R -m "$work/b1.wav" "$work/b2.wav" -b 16 -c 2 "$work/bell.wav" norm -3
  oggenc -Q -q 3 -o "$here/SE/bell.ogg" "$work/bell.wav"
fi

# A vowel: a falling buzz shaped by two formant bands of "a".
if stale "$here/CV/aa0001.ogg"; then
  sox -R -n -r 44100 -c 1 "$work/v1.wav" synth 1.2 sawtooth 160-120 bandpass 800 300h fade t 0.06 1.2 0.25
  sox -R -n -r 44100 -c 1 "$work/v2.wav" synth 1.2 sawtooth 160-120 bandpass 1200 300h fade t 0.06 1.2 0.25 vol 0.5
  sox -R -m "$work/v1.wav" "$work/v2.wav" -b 16 "$work/voice.wav" norm -3
  oggenc -Q -q 3 -o "$here/CV/aa0001.ogg" "$work/voice.wav"
fi

# The logo: two soft notes a fifth apart, one pitch a clip.
logo_clips=(aa3423 ab3494 ac3017 ba1805 bb0997 bc0712)
logo_notes=(523.25 587.33 659.26 698.46 783.99 880.00)
for i in "${!logo_clips[@]}"; do
  stale "$here/SE/${logo_clips[$i]}.ogg" || continue
  low="${logo_notes[$i]}"
  high="$(awk "BEGIN { print $low * 1.5 }")"
  sox -R -n -r 22050 -c 1 "$work/l1.wav" synth 1.4 sine "$low" fade l 0.02 1.4 1.2 vol 0.5
  sox -R -n -r 22050 -c 1 "$work/l2.wav" synth 1.4 sine "$high" fade l 0.02 1.4 1.2 vol 0.4 pad 0.35
  sox -R -m "$work/l1.wav" "$work/l2.wav" -b 16 -c 2 "$work/logo.wav" trim 0 1.6 norm -4
  oggenc -Q -q 3 -o "$here/SE/${logo_clips[$i]}.ogg" "$work/logo.wav"
done

# A speaker's line: a buzz through the formants of "a", its pitch moving
# from the first to the second value.
line() {
  local out="$1" from="$2" to="$3" length="$4"
  stale "$out" || return 0
  sox -R -n -r 22050 -c 1 "$work/f1.wav" synth "$length" sawtooth "$from-$to" bandpass 800 300h \
    fade t 0.05 "$length" 0.2
  sox -R -n -r 22050 -c 1 "$work/f2.wav" synth "$length" sawtooth "$from-$to" bandpass 1200 300h \
    fade t 0.05 "$length" 0.2 vol 0.5
  sox -R -m "$work/f1.wav" "$work/f2.wav" -b 16 -c 2 "$work/line.wav" norm -4
  oggenc -Q -q 3 -o "$out" "$work/line.wav"
}
speakers=(aa ab ac ba bb bc)
pitches=(150 170 190 210 235 260)
quick_load=(3430 3501 3024 1812 1004 0719)
farewell=(3426 3497 3020 1808 1000 0715)
back_to_title=(3427 3498 3021 1809 1001 0716)
save_question=(3428 3499 3022 1810 1002 0717)
saved=(3429 3500 3023 1811 1003 0718)
for i in "${!speakers[@]}"; do
  p="${pitches[$i]}" s="${speakers[$i]}"
  line "$here/SE/$s${quick_load[$i]}.ogg" "$p" "$((p * 4 / 3))" 0.9
  line "$here/SE/$s${farewell[$i]}.ogg" "$((p * 5 / 4))" "$((p * 3 / 4))" 1.2
  line "$here/SE/$s${back_to_title[$i]}.ogg" "$((p * 9 / 10))" "$((p * 3 / 2))" 0.8
  line "$here/SE/$s${save_question[$i]}.ogg" "$p" "$((p * 5 / 4))" 0.8
  line "$here/SE/$s${saved[$i]}.ogg" "$((p * 5 / 4))" "$p" 0.6
done

# The movie's sound: the sea, and a chord that swells as the beam sweeps.
if stale "$here/movie/beam.wav"; then
  sox -R -n -r 44100 -c 2 -b 16 "$work/sea.wav" synth 6 pinknoise lowpass 700 tremolo 0.3 60 norm -16
  for f in 98.00 146.83 196.00 246.94; do
    sox -R -n -r 44100 -c 2 -b 16 "$work/beam$f.wav" synth 6 sine "$f" fade h 2 6 2.5 vol 0.18
  done
  sox -R -m "$work/sea.wav" "$work"/beam[0-9]*.wav -b 16 "$here/movie/beam.wav" fade h 0.5 6 0.8 norm -4
fi
