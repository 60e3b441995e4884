// Laying out a seamless loop for the MP3 encoder.
//
// The game decodes a file whole and loops the decoded samples. lame records
// its delay and padding in the file's tag, and the game's decoder cuts them
// off, so the decoded loop is the synthesised one sample for sample. A loop
// of whole frames also keeps the encoder from padding more than it must.
// The encoder is given a frame of the loop's end before it and a frame of
// its start after it, which the tag then counts as delay and padding
// (LameTag.h): the codec sees the music run on through the seam, as the
// player hears it, instead of silence on either side.
#pragma once

#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

constexpr int kFrameSamples = 1152;  // one MPEG-1 Layer III frame

// The loop length nearest to `seconds` that fills whole frames.
std::size_t LoopLength(double seconds);

// Samples of the loop given to the encoder on each side of it.
constexpr int kSeamContext = kFrameSamples;

// The loop as it sounds played round: `before` samples of its end in front
// of it, `after` of its start behind it (the loop repeated as often as it takes).
Samples Wrapped(const Samples& loop, std::size_t before, std::size_t after);

}  // namespace tsukimado::soundgen
