#!/usr/bin/env bash
# Synthesises one of the game's sounds with sox into a 16-bit WAV file.
#   synth.sh NAME OUT.wav
# NAME is the sound's file name without its extension. The build encodes
# the WAV afterwards (mp3 through lame, which records the encoder delay so
# that the decoder trims it; ogg through sox). Pitches are written as
# semitones from A4 = 440 Hz (sox's %N notation): C5 = %3, C6 = %15.
# Every sound is normalised to a peak of -3 dBFS or lower, so none clips.
set -euo pipefail
name="$1"
out="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

SOX=(sox -R -V1)
FMT=(-r 44100 -b 16 -c 1)

# scale A B: prints A times B.
scale() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a * b }'; }

# bell LEN PITCH FILE: a sine with a quiet octave above, struck and decaying.
bell() {
  "${SOX[@]}" -n "${FMT[@]}" "$3" synth "$1" sine "%$2" synth "$1" sine mix "%$(($2 + 12))" \
    gain -8 fade q 0.004 "$1" "$(scale "$1" 0.85)"
}

# pure LEN PITCH FILE: a plain sine with a soft decay; its pitch is easy to
# measure, which the tests rely on for the counting tones.
pure() {
  "${SOX[@]}" -n "${FMT[@]}" "$3" synth "$1" sine "%$2" gain -6 \
    fade q 0.004 "$1" "$(scale "$1" 0.8)"
}

# pluck LEN PITCH FILE
pluck() {
  "${SOX[@]}" -n "${FMT[@]}" "$3" synth "$1" pluck "%$2" gain -6 fade q 0.003 "$1" 0.05
}

finish() { "${SOX[@]}" "$@" "$out" norm -3; }

case "$name" in
  pop-at-open-and-combine)
    # A bright upward blip.
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/a.wav" synth 0.09 sine 420-1250 fade q 0.003 0.09 0.06
    finish "$tmp/a.wav" ;;
  swipe-all)
    # A soft whoosh: band-passed noise that swells and fades. The band filter passes
    # some of the pink noise's low end; the high-pass keeps it centred on zero.
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/a.wav" synth 0.22 pinknoise band -n 1800 1400 \
      highpass 200 fade h 0.07 0.22 0.14
    finish "$tmp/a.wav" ;;
  swipe-invalid-move)
    # A dull, falling bump.
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/a.wav" synth 0.16 triangle 260-140 lowpass 1500 \
      fade q 0.004 0.16 0.1
    finish "$tmp/a.wav" ;;
  score[1-8])
    # The counting tones climb the C major scale from C5 to C6.
    steps=(3 5 7 8 10 12 14 15)
    pure 0.28 "${steps[${name#score} - 1]}" "$tmp/a.wav"
    finish "$tmp/a.wav" ;;
  button-all)
    # A short tick.
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/a.wav" synth 0.05 sine 1600-900 fade q 0.002 0.05 0.04
    finish "$tmp/a.wav" ;;
  button-start-tryagain-tutorial)
    # Two rising notes, G5 then C6.
    bell 0.09 10 "$tmp/a.wav"
    bell 0.22 15 "$tmp/b.wav"
    finish "$tmp/a.wav" "$tmp/b.wav" ;;
  tutorial-buttons-slide-in)
    # A rising whoosh.
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/a.wav" synth 0.3 pinknoise band -n 900 700 \
      highpass 150 fade h 0.12 0.3 0.12
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/b.wav" synth 0.3 sine 300-900 gain -14 fade h 0.12 0.3 0.12
    "${SOX[@]}" -m "$tmp/a.wav" "$tmp/b.wav" "$tmp/c.wav"
    finish "$tmp/c.wav" ;;
  out-of-moves)
    # Three falling notes, E5, C5, A4.
    bell 0.16 7 "$tmp/a.wav"
    bell 0.16 3 "$tmp/b.wav"
    bell 0.45 0 "$tmp/c.wav"
    finish "$tmp/a.wav" "$tmp/b.wav" "$tmp/c.wav" ;;
  score-total-after-calculation)
    # A quick C major arpeggio that ends on a held chord.
    bell 0.08 3 "$tmp/a.wav"
    bell 0.08 7 "$tmp/b.wav"
    bell 0.08 10 "$tmp/c.wav"
    bell 0.6 15 "$tmp/d1.wav"
    bell 0.6 10 "$tmp/d2.wav"
    bell 0.6 7 "$tmp/d3.wav"
    "${SOX[@]}" -m "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/d3.wav" "$tmp/d.wav"
    finish "$tmp/a.wav" "$tmp/b.wav" "$tmp/c.wav" "$tmp/d.wav" ;;
  home-screen)
    # A welcoming chord, C5 E5 G5.
    bell 0.7 3 "$tmp/a.wav"
    bell 0.7 7 "$tmp/b.wav"
    bell 0.7 10 "$tmp/c.wav"
    "${SOX[@]}" -m "$tmp/a.wav" "$tmp/b.wav" "$tmp/c.wav" "$tmp/d.wav"
    finish "$tmp/d.wav" ;;
  bg_timeschange)
    # Background music, made to loop: 4 bars at 100 beats per minute
    # (9.6 s), C - Am - F - G, a plucked arpeggio in eighths over a soft
    # bass. Every note starts and ends inside the loop, so the loop point
    # is silent-to-silent and has no click.
    roots=(-9 -12 -16 -14)            # C4 A3 F3 G3
    thirds=(4 3 4 4)                   # major, minor, major, major
    bars=()
    for bar in 0 1 2 3; do
      r=${roots[$bar]}
      t=${thirds[$bar]}
      pattern=($r $((r + 7)) $((r + 12 + t)) $((r + 7)) $((r + 12)) $((r + 7)) $((r + t + 12)) $((r + 19)))
      notes=()
      for i in "${!pattern[@]}"; do
        pluck 0.3 "${pattern[$i]}" "$tmp/n${bar}_$i.wav"
        notes+=("$tmp/n${bar}_$i.wav")
      done
      "${SOX[@]}" "${notes[@]}" "$tmp/arp$bar.wav"
      "${SOX[@]}" -n "${FMT[@]}" "$tmp/bass$bar.wav" synth 2.4 sine "%$((r - 12))" \
        gain -10 fade h 0.3 2.4 0.5
      "${SOX[@]}" -m "$tmp/arp$bar.wav" "$tmp/bass$bar.wav" "$tmp/bar$bar.wav"
      bars+=("$tmp/bar$bar.wav")
    done
    "${SOX[@]}" "${bars[@]}" "$tmp/loop.wav"
    "${SOX[@]}" "$tmp/loop.wav" -c 2 "$out" norm -4 ;;
  *)
    echo "synth.sh: no recipe for sound '$name'" >&2
    exit 2 ;;
esac
