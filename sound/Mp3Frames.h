#pragma once
// Finding the MPEG audio frames in a file, so that the decoder is handed
// frames only. libmp3lame keeps every byte it could not sync on and searches
// all of them again with each new piece of input, which makes bytes without
// frames cost quadratic time; this scan looks at each byte a bounded number
// of times.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tsukimado {

struct Mp3FrameHeader {
    int version = 0;      // 1 (MPEG-1), 2 (MPEG-2) or 25 (MPEG-2.5)
    int layer = 0;        // 1 to 3
    int sampleRate = 0;   // Hz
    int samples = 0;      // per channel in the frame
    std::size_t length = 0;  // bytes, header included; 0 for a free-format frame

    // Frames of one stream share version, layer and rate.
    bool SameStream(const Mp3FrameHeader& o) const {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

// The frame header at the start of bytes; nothing when the four bytes there
// are not a valid header.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const std::uint8_t> bytes);

struct Mp3Frames {
    struct Run {
        std::size_t begin = 0, end = 0;  // byte offsets, half-open
    };
    // Stretches of back-to-back frames, in file order; what lies between
    // them (tags, junk) is left out.
    std::vector<Run> runs;
    // Samples per channel in all frames; an upper bound of what decodes.
    // Unknown (0) for free-format streams.
    std::size_t samples = 0;
    // Frame headers examined: the scan's work.
    std::size_t probes = 0;
};

// The first frame of a run must be followed by a second one of the same
// stream (or end the file), so that stray sync bytes in junk are not taken
// for a stream. A leading ID3v2 tag is skipped whole. A free-format frame
// (its length not in its header) starts a run to the end of the file.
Mp3Frames FindMp3Frames(std::span<const std::uint8_t> bytes);

}  // namespace tsukimado
