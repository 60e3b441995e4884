#pragma once
// One effect slot: a PcmSound loaded from a file name relative to a
// directory. A slot whose load failed stays silent (its file named once on
// standard error).
#include <string_view>

#include "sound/PcmSound.h"

namespace tsukimado {

class SoundClip {
public:
    explicit SoundClip(int channel) : sound_(channel) {}

    // Loads directory/name; an empty directory means the executable's.
    void Load(std::string_view name, std::string_view directory = {});
    // Mode 0 or 1 plays once, any other value loops.
    void Play(int mode);
    bool Stop() { return sound_.Stop(); }
    void Unload();

    const PcmSound& Sound() const { return sound_; }

private:
    PcmSound sound_;
};

}  // namespace tsukimado
