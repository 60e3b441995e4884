// soundcheck FILE.mp3 [DECODED.wav]: loads a file with the game's own loader
// and prints its length, level and, taking it as a loop, the seam: the level
// of the last and the first 50 ms against the whole, and the step from the
// last sample to the first. The decoded samples can be written out for a
// look with sox's spectrogram.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sound/SoundLoader.h"
#include "tools/soundgen/WavFile.h"

using namespace tsukimado;

namespace {

double Rms(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double Db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -999; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundcheck FILE.mp3 [DECODED.wav]\n");
        return 2;
    }
    PcmData data;
    if (!LoadSoundFile(argv[1], data) || data.samples.empty()) {
        std::fprintf(stderr, "soundcheck: %s does not load\n", argv[1]);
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
    if (argc > 2 && !soundgen::WriteWav(argv[2], pcm)) return 1;
    return 0;
}
