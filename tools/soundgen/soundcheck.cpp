// soundcheck FILE.mp3 [DECODED.wav]: loads a file with the game's own loader
// and prints its length, level, loudness (EBU R128) and true peak and,
// taking it as a loop, the seam: the level of the last and the first 50 ms
// against the whole, and the step from the last sample to the first. For a
// looping slot, also the 400-ms levels within a second of the seam against
// their median over the loop. A file named after a slot (SoundNN) fails the
// check when its loudness is off its target, its true peak over the ceiling
// or, for a loop, its level at the seam more than 6 LU off the median. The
// decoded samples can be written out for a look with sox's spectrogram.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <cstring>
#include <string>

#include "sound/SoundLoader.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Pieces.h"
#include "tools/soundgen/WavFile.h"

using namespace tsukimado;

namespace {

double Rms(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double Db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -999; }

// The effect whose file this is, by its SoundNN name.
const soundgen::Effect* EffectOf(const std::string& path) {
    const std::size_t at = path.rfind("Sound");
    if (at == std::string::npos || at + 7 > path.size()) return nullptr;
    const int slot = std::atoi(path.substr(at + 5, 2).c_str());
    for (const soundgen::Effect& e : soundgen::Effects())
        if (e.slot == slot) return &e;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundcheck FILE.mp3 [DECODED.wav]\n");
        return 2;
    }
    PcmData data;
    std::string why = "it holds no samples";
    if (!LoadSoundFile(argv[1], data, &why) || data.samples.empty()) {
        std::fprintf(stderr, "soundcheck: %s does not load: %s\n", argv[1], why.c_str());
        return 1;
    }
    const WaveFormat format = data.Record();
    if (format.wBitsPerSample != 16 || format.nChannels != 1 || format.nSamplesPerSec == 0) {
        std::fprintf(stderr, "soundcheck: %s is not 16-bit mono\n", argv[1]);
        return 1;
    }
    std::vector<float> pcm(data.samples.size() / 2);
    float peak = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        auto v = static_cast<std::int16_t>(data.samples[2 * i] | (data.samples[2 * i + 1] << 8));
        pcm[i] = v / 32768.0f;
        peak = std::max(peak, std::fabs(pcm[i]));
    }
    const double rate = format.nSamplesPerSec;
    const double all = Rms(pcm, 0, pcm.size());
    std::printf("%s: %zu samples, %.3f s at %.0f Hz, peak %.1f dBFS, rms %.1f dBFS\n", argv[1], pcm.size(),
                pcm.size() / rate, rate, Db(peak), Db(all));
    const std::size_t win = static_cast<std::size_t>(rate / 20);
    if (pcm.size() > 2 * win)
        std::printf("  seam: last 50 ms %.1f dB, first 50 ms %.1f dB (against the whole), step %.5f\n",
                    Db(Rms(pcm, pcm.size() - win, pcm.size()) / all), Db(Rms(pcm, 0, win) / all),
                    std::fabs(pcm.back() - pcm.front()));
    const soundgen::Effect* effect = EffectOf(argv[1]);
    const bool loop = effect && effect->loops;
    const soundgen::Loudness loud = soundgen::Measure(pcm, static_cast<int>(rate), loop);
    std::printf("  loudness: integrated %.1f LUFS, loudest 400 ms %.1f LUFS, true peak %.1f dBTP\n",
                loud.integrated, loud.momentaryMax, loud.truePeak);
    int result = 0;
    if (loop) {
        const soundgen::SeamLevels seam = soundgen::AcrossTheSeam(pcm, static_cast<int>(rate));
        const bool ok = seam.Farthest() <= soundgen::kSeamTolerance;
        std::printf("  seam, 400 ms: %+.1f to %+.1f LU against the median %.1f LUFS (within %.0f): %s\n",
                    seam.lowest, seam.highest, seam.median, soundgen::kSeamTolerance, ok ? "ok" : "OFF");
        if (!ok) result = 1;
    }
    if (effect) {
        const soundgen::LoudnessTarget& t = effect->loudness;
        const bool ok = soundgen::Meets(loud, t);
        std::printf("  target: %s %.0f LUFS +-%.0f, true peak <= %.0f dBTP: %s\n",
                    t.integrated ? "integrated" : "loudest 400 ms", t.lufs, soundgen::kLoudnessTolerance,
                    soundgen::kPeakCeiling, ok ? "ok" : "OFF");
        if (!ok) result = 1;
    }
    if (argc > 2 && !soundgen::WriteWav(argv[2], pcm)) return 1;
    return result;
}
