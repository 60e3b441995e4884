// Preparing a seamless loop for the MP3 encoder.
//
// The game decodes a file whole and loops the decoded samples. lame's
// encoder delay and the decoder's filter bank put 1105 near-silent samples in
// front of the signal, and lame needs one frame's worth of padding behind it;
// a loop of F frames therefore carries F - 1 frames of input. Feeding the
// encoder the periodic signal advanced by that delay makes decoded sample k
// equal loop sample k, so the loop point of the file is the loop point of the
// music and only the unavoidable 26 ms around it (kept in a rest) is lost.
#pragma once

#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

constexpr int kFrameSamples = 1152;  // one MPEG-1 Layer III frame
constexpr int kCodecDelay = 1105;    // lame's 576 plus the decoder's 529

// The loop length nearest to `seconds` that fills whole frames.
std::size_t LoopLength(double seconds);

// What to feed lame for the periodic `loop` (its size a multiple of a frame):
// loop.size() - 1152 samples, advanced by the codec delay, with 10 ms fades
// at both ends so the loop's gap never clicks.
Samples EncoderInput(const Samples& loop);

// Samples of the faded ends of EncoderInput.
constexpr int kSeamFade = 441;

}  // namespace tsukimado::soundgen
