// The LAME tag of an MP3 file: the information frame at its start that
// tells a decoder how many samples of encoder delay to drop at the start and
// of padding at the end.
//
// A loop is encoded with a frame of its own end before it and a frame of its
// start after it, so that the encoder codes its seam as the music that runs
// through it; moving those frames into the tag's delay and padding leaves the
// decoded loop exactly as long as it was, and its two ends a continuation of
// each other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tsukimado::soundgen {

struct LameTag {
    int delay = 0;    // samples the encoder put in front
    int padding = 0;  // samples it added at the end
};

// The tag of a file given whole, or nothing when its first frame carries none
// or the tag's checksum does not match.
std::optional<LameTag> ReadLameTag(const std::vector<std::uint8_t>& file);

// Adds `delay` and `padding` samples to the tag's and writes its checksum
// again. False (the file untouched) without a valid tag, or when a sum does
// not fit the tag's twelve bits.
bool ExtendLameTag(std::vector<std::uint8_t>& file, int delay, int padding);

}  // namespace tsukimado::soundgen
