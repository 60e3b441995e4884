#pragma once
// RIFF/WAVE files to PCM. PCM data is kept as it is (the file's own format
// chunk and samples); any other format is converted to 16-bit PCM with the
// file's channels and rate by SDL's WAVE decoder.
#include <cstdint>
#include <optional>
#include <span>

#include "sound/WaveFormat.h"

namespace tsukimado {

// The two chunks of a WAVE file, as views into the file's bytes.
struct WaveChunks {
    std::span<const std::uint8_t> format;  // the whole "fmt " chunk
    std::span<const std::uint8_t> data;    // the whole "data" chunk
};

// Finds the "WAVE" RIFF form, its "fmt " chunk and, after it, a non-empty
// "data" chunk. Nothing when one is missing, runs past the end of the file,
// or the format chunk is too short to describe anything.
std::optional<WaveChunks> FindWaveChunks(std::span<const std::uint8_t> file);

// The whole decode; nothing on any failure.
std::optional<PcmData> DecodeWave(std::span<const std::uint8_t> file);

}  // namespace tsukimado
