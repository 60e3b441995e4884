// soundgen OUTDIR: writes Sound<NN>.wav for every effect slot, mastered to
// its loudness and ready for lame; a loop's file has a frame of its end in
// front and a frame of its start behind (Loop.h).
// soundgen --seams DIR: tells the tag of each loop's DIR/Sound<NN>.mp3, as
// lame made it from that file, that those two frames are delay and padding.
// soundgen --list: one line per slot, "NN loop|once description".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/soundgen/LameTag.h"
#include "tools/soundgen/Loop.h"
#include "tools/soundgen/Pieces.h"
#include "tools/soundgen/WavFile.h"

using namespace tsukimado::soundgen;

namespace {

std::string FileName(const std::string& dir, int slot, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/Sound%02d.%s", slot, extension);
    return dir + name;
}

bool WriteEffect(const Effect& effect, const std::string& dir) {
    Track track = effect.make();
    Samples samples = Mastered(track.Data(), kRate, effect.loudness, track.Loops());
    if (track.Loops()) samples = Wrapped(samples, kSeamContext, kSeamContext);
    // The click is shorter than one frame; silence after it keeps every
    // file at least a frame long, as the encoder would pad it anyway.
    if (samples.size() <= kFrameSamples) samples.resize(kFrameSamples + 1, 0.0f);
    return !samples.empty() && WriteWav(FileName(dir, effect.slot, "wav"), samples);
}

bool MarkSeams(const Effect& effect, const std::string& dir) {
    const std::string path = FileName(dir, effect.slot, "mp3");
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!ExtendLameTag(bytes, kSeamContext, kSeamContext)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const bool list = argc == 2 && std::strcmp(argv[1], "--list") == 0;
    const bool seams = argc == 3 && std::strcmp(argv[1], "--seams") == 0;
    if (!list && !seams && argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR | --seams DIR | --list\n");
        return 2;
    }
    for (const Effect& effect : Effects()) {
        if (list) {
            std::printf("%02d %s %s\n", effect.slot, effect.loops ? "loop" : "once", effect.what);
        } else if (seams) {
            if (effect.loops && !MarkSeams(effect, argv[2])) {
                std::fprintf(stderr, "soundgen: %s has no tag that can take its seam\n",
                             FileName(argv[2], effect.slot, "mp3").c_str());
                return 1;
            }
        } else if (!WriteEffect(effect, argv[1])) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", FileName(argv[1], effect.slot, "wav").c_str());
            return 1;
        }
    }
    return 0;
}
