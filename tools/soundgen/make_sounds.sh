#!/bin/sh
# Regenerates data/Sound*.mp3 from nothing but code:
#   tools/soundgen/make_sounds.sh [WORKDIR]
# Compiles soundgen (plain C++, no dependencies), synthesises every effect as
# 16-bit 44100 Hz mono WAVE into WORKDIR, each mastered to its loudness, and
# encodes each with lame at a fixed 80 kbit/s with lame's tag frame, whose
# delay and padding the game's decoder cuts off (that makes the loops
# gapless). A loop is encoded with a frame of its end before it and one of
# its start after it, which soundgen --seams then adds to the tag's delay and
# padding, so that the codec sees the music run on through the seam. The
# same code gives the same files on every run. Then soundcheck
# (built with CMake in WORKDIR/build, as it uses the game's own loader)
# reports every file as the game decodes it: length, level, loudness, true
# peak and the loop seam, and the script fails when a file is off its
# loudness target or over the peak ceiling. With a WORKDIR the
# WAVE files, the decoded files and their spectrograms (sox) stay there;
# without one a temporary folder is used and removed.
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
${CXX:-c++} -std=c++20 -O2 -I"$root" -o "$work/soundgen" "$here/main.cpp" "$here/Synth.cpp" \
  "$here/Score.cpp" "$here/Loop.cpp" "$here/Pieces.cpp" "$here/WavFile.cpp" "$here/Loudness.cpp" \
  "$here/LameTag.cpp"
"$work/soundgen" "$work"
for wav in "$work"/Sound??.wav; do
  lame --quiet -b 80 -m m "$wav" "$root/data/$(basename "$wav" .wav).mp3"
done
"$work/soundgen" --seams "$root/data"

check=""
failed=0
if cmake -S "$root" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 &&
   cmake --build "$work/build" --target soundcheck -j"$(nproc)" >/dev/null 2>&1; then
  check="$work/build/tools/soundgen/soundcheck"
else
  echo "make_sounds: soundcheck did not build; the files are made but not checked" >&2
fi
for mp3 in "$root"/data/Sound??.mp3; do
  name=$(basename "$mp3" .mp3)
  [ -n "$check" ] || break
  if [ $keep -eq 1 ]; then
    "$check" "$mp3" "$work/$name.decoded.wav" || failed=1
    sox "$work/$name.decoded.wav" -n spectrogram -x 1200 -y 257 -t "$name" -o "$work/$name.png"
  else
    "$check" "$mp3" || failed=1
  fi
done
du -ch "$root"/data/Sound*.mp3 | tail -1
[ $keep -eq 1 ] || rm -rf "$work"
if [ $failed -ne 0 ]; then
  echo "make_sounds: a file is off its loudness target or over the peak ceiling" >&2
  exit 1
fi
