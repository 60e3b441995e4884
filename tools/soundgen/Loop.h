// Laying out a seamless loop for the MP3 encoder.
//
// The game decodes a file whole and loops the decoded samples. lame records
// its delay and padding in the file's tag, and the game's decoder cuts them
// off, so the decoded loop is the synthesised one sample for sample. A loop
// of whole frames also keeps the encoder from padding more than it must.
#pragma once

#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

constexpr int kFrameSamples = 1152;  // one MPEG-1 Layer III frame

// The loop length nearest to `seconds` that fills whole frames.
std::size_t LoopLength(double seconds);

}  // namespace tsukimado::soundgen
