/*
 * Locates the stretches of MPEG audio in a byte buffer by walking from header to header. The
 * parser turns four bytes into a frame length and sample count, and the scan uses that length to
 * jump to where the next header must be. A jump that lands on a matching header confirms the
 * stream; otherwise the scan moves on one byte and tries again.
 */
#include "sound/Mp3Frames.h"

namespace tsukimado {
namespace {

// Kilobits per second by [MPEG-1 or not][layer - 1][index]; index 0 is free
// format, 15 is invalid.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};

// The length of an ID3v2 tag at the start of bytes, 0 when there is none.
std::size_t Id3v2Length(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (b[i] & 0x80) return 0;  // not a synchsafe size: not a tag
        // Each byte carries seven bits: size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so a tag
        // without a footer is 267 bytes long.
        size = size << 7 | b[i];
    }
    const std::size_t footer = (b[5] & 0x10) ? 10 : 0;
    // May exceed the buffer when the tag is cut short; the scan's loop then never starts and no
    // run is found.
    return 10 + size + footer;
}

}  // namespace

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3, layerBits = (b[1] >> 1) & 3;
    const int rateIndex = b[2] >> 4, frequencyIndex = (b[2] >> 2) & 3, padding = (b[2] >> 1) & 1;
    // Reserved values go here, before the table lookups: index 15 would read past a row of
    // kBitRates, and 3 past kMpeg1Rates.
    if (versionBits == 1 || layerBits == 0 || rateIndex == 15 || frequencyIndex == 3) return std::nullopt;
    Mp3FrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    h.sampleRate = kMpeg1Rates[frequencyIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    const bool mpeg1 = h.version == 1;
    h.samples = h.layer == 1 ? 384 : h.layer == 2 || mpeg1 ? 1152 : 576;
    const std::size_t bitRate = static_cast<std::size_t>(kBitRates[mpeg1 ? 0 : 1][h.layer - 1][rateIndex]) * 1000;
    const auto rate = static_cast<std::size_t>(h.sampleRate);
    if (h.layer == 1)
        h.length = (12 * bitRate / rate + static_cast<std::size_t>(padding)) * 4;
    else
        h.length = static_cast<std::size_t>(h.samples) / 8 * bitRate / rate + static_cast<std::size_t>(padding);
    return h;
}

Mp3Frames FindMp3Frames(std::span<const std::uint8_t> bytes) {
    Mp3Frames found;
    const std::size_t size = bytes.size();
    auto probe = [&](std::size_t at) {
        ++found.probes;
        return ParseMp3FrameHeader(bytes.subspan(at));
    };
    std::size_t pos = Id3v2Length(bytes);
    while (pos + 4 <= size) {
        const std::optional<Mp3FrameHeader> first = probe(pos);
        if (!first) {
            ++pos;
            continue;
        }
        if (first->length == 0) {
            found.runs.push_back({pos, size});
            found.samples = 0;
            break;
        }
        const std::size_t next = pos + first->length;
        if (next + 4 <= size) {
            const std::optional<Mp3FrameHeader> second = probe(next);
            if (!second || !second->SameStream(*first)) {
                // Only one byte on, not a whole frame: the real header may lie inside the length
                // the false one claimed.
                ++pos;
                continue;
            }
        }
        const std::size_t begin = pos;
        found.samples += static_cast<std::size_t>(first->samples);
        pos = next;
        while (pos + 4 <= size) {
            const std::optional<Mp3FrameHeader> h = probe(pos);
            // The outer loop resumes at this position, so a change of stream or junk between
            // frames starts a new search.
            if (!h || h->length == 0 || !h->SameStream(*first)) break;
            found.samples += static_cast<std::size_t>(h->samples);
            pos += h->length;
        }
        // A last frame cut short goes to the decoder as it is; bytes too few
        // for a header stay out.
        found.runs.push_back({begin, pos < size ? pos : size});
    }
    return found;
}

}  // namespace tsukimado
