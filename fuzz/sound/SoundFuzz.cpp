// libFuzzer target for outside sound bytes: every input goes through the
// RIFF/WAVE reader (with SDL's decoder for non-PCM data) and through the MP3
// decoder, and whatever decodes is given a voice on the dummy audio device.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/Mp3Decoder.h"
#include "sound/PcmSound.h"
#include "sound/SoundDevice.h"
#include "sound/WaveReader.h"

namespace {

void Voice(std::optional<tsukimado::PcmData> pcm) {
    if (!pcm) return;
    tsukimado::PcmSound sound(0);
    if (sound.LoadPcm(std::move(*pcm))) sound.Play(false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tsukimado::InitSoundDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Voice(tsukimado::DecodeWave(bytes));
    Voice(tsukimado::DecodeMp3(bytes));
    return 0;
}
