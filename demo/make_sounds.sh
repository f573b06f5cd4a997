#!/usr/bin/env bash
# Synthesises the demo game's sounds with sox and encodes them with oggenc, in
# the formats of their channels: BGM/night.ogg (an eight-second loop of calm
# chords, 44.1 kHz stereo), SE/waves.ogg (eight seconds of surf for the
# ambience, 22.05 kHz stereo), SE/bell.ogg (a bell, 22.05 kHz stereo) and
# CV/aa0001.ogg (a short vowel for the keeper, 44.1 kHz mono), and the sound
# of the movie, movie/beam.wav (six seconds of the sea under a slow chord,
# 44.1 kHz stereo), which make.sh packs into the movie and removes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/BGM" "$here/SE" "$here/CV" "$here/movie"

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
chord "$work/c1.wav" 130.81 261.63 329.63 392.00   # C
chord "$work/c2.wav" 110.00 220.00 261.63 329.63   # Am
chord "$work/c3.wav" 87.31 174.61 220.00 261.63    # F
chord "$work/c4.wav" 98.00 196.00 246.94 293.66    # G
sox -R "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/c4.wav" -b 16 -c 2 "$work/night.wav" \
  reverb 30 50 60 norm -6
oggenc -Q -q 3 -o "$here/BGM/night.ogg" "$work/night.wav"

# Surf: pink noise that rises and falls twice in eight seconds.
sox -R -n -r 22050 -c 2 -b 16 "$work/waves.wav" synth 8 pinknoise lowpass 900 \
  tremolo 0.25 70 fade h 0.2 8 0.2 norm -12
oggenc -Q -q 2 -o "$here/SE/waves.ogg" "$work/waves.wav"

# A bell: a plucked note with a fading overtone.
sox -R -n -r 22050 -c 1 "$work/b1.wav" synth 1.6 pluck A5 fade l 0 1.6 1.5
sox -R -n -r 22050 -c 1 "$work/b2.wav" synth 1.6 sine 2093 fade l 0 1.6 1.6 vol 0.3
sox -R -m "$work/b1.wav" "$work/b2.wav" -b 16 -c 2 "$work/bell.wav" norm -3
oggenc -Q -q 3 -o "$here/SE/bell.ogg" "$work/bell.wav"

# A vowel: a falling buzz shaped by two formant bands of "a".
sox -R -n -r 44100 -c 1 "$work/v1.wav" synth 1.2 sawtooth 160-120 bandpass 800 300h fade t 0.06 1.2 0.25
sox -R -n -r 44100 -c 1 "$work/v2.wav" synth 1.2 sawtooth 160-120 bandpass 1200 300h fade t 0.06 1.2 0.25 vol 0.5
sox -R -m "$work/v1.wav" "$work/v2.wav" -b 16 "$work/voice.wav" norm -3
oggenc -Q -q 3 -o "$here/CV/aa0001.ogg" "$work/voice.wav"

# The movie's sound: the sea, and a chord that swells as the beam sweeps.
sox -R -n -r 44100 -c 2 -b 16 "$work/sea.wav" synth 6 pinknoise lowpass 700 tremolo 0.3 60 norm -16
for f in 98.00 146.83 196.00 246.94; do
  sox -R -n -r 44100 -c 2 -b 16 "$work/beam$f.wav" synth 6 sine "$f" fade h 2 6 2.5 vol 0.18
done
sox -R -m "$work/sea.wav" "$work"/beam[0-9]*.wav -b 16 "$here/movie/beam.wav" fade h 0.5 6 0.8 norm -4
