// soundgen OUTDIR: writes Sound<NN>.wav for every effect slot, mastered to
// its loudness and ready for lame.
// soundgen --list: one line per slot, "NN loop|once description".
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/soundgen/Loop.h"
#include "tools/soundgen/Pieces.h"
#include "tools/soundgen/WavFile.h"

using namespace tsukimado::soundgen;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR | --list\n");
        return 2;
    }
    bool list = std::strcmp(argv[1], "--list") == 0;
    for (const Effect& effect : Effects()) {
        if (list) {
            std::printf("%02d %s %s\n", effect.slot, effect.loops ? "loop" : "once", effect.what);
            continue;
        }
        Track track = effect.make();
        Samples samples = Mastered(track.Data(), kRate, effect.loudness);
        // The click is shorter than one frame; silence after it keeps every
        // file at least a frame long, as the encoder would pad it anyway.
        if (samples.size() <= kFrameSamples) samples.resize(kFrameSamples + 1, 0.0f);
        char name[32];
        std::snprintf(name, sizeof name, "/Sound%02d.wav", effect.slot);
        if (samples.empty() || !WriteWav(std::string(argv[1]) + name, samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s%s\n", argv[1], name);
            return 1;
        }
    }
    return 0;
}
