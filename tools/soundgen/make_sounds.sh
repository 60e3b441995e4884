#!/bin/sh
# Regenerates data/Sound*.mp3 from nothing but code:
#   tools/soundgen/make_sounds.sh [WORKDIR]
# Builds soundgen and soundcheck (CMake, in WORKDIR/build), synthesises every
# effect as 16-bit 44100 Hz mono WAVE into WORKDIR, encodes each with lame at
# a fixed 80 kbit/s without the tag frame (nothing in the game reads it), and
# prints soundcheck's report of every file as the game's loader decodes it.
# The same code gives the same files on every run. With a WORKDIR the WAVE
# files, the decoded files and their spectrograms (sox) stay there; without
# one a temporary folder is used and removed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -ge 1 ]; then
  mkdir -p "$1"
  work=$(cd "$1" && pwd)
  keep=1
else
  work=$(mktemp -d)
  keep=0
fi
cmake -S "$root" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" --target soundgen soundcheck -j"$(nproc)" >/dev/null
tools="$work/build/tools/soundgen"
"$tools/soundgen" "$work"
for wav in "$work"/Sound??.wav; do
  name=$(basename "$wav" .wav)
  lame --quiet -t -b 80 -m m "$wav" "$root/data/$name.mp3"
  if [ $keep -eq 1 ]; then
    "$tools/soundcheck" "$root/data/$name.mp3" "$work/$name.decoded.wav"
    sox "$work/$name.decoded.wav" -n spectrogram -x 1200 -y 257 -t "$name" -o "$work/$name.png"
  else
    "$tools/soundcheck" "$root/data/$name.mp3"
  fi
done
du -ch "$root"/data/Sound*.mp3 | tail -1
[ $keep -eq 1 ] || rm -rf "$work"
