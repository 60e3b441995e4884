#include "sound/SoundClip.h"

#include <string>

#include "sound/SoundDevice.h"
#include "util/FileUtil.h"

namespace tsukimado {

void SoundClip::Load(std::string_view name, std::string_view directory) {
    // Without a device nothing is loaded; skip building the path too.
    if (!SoundDeviceExists()) return;
    const std::string base = directory.empty() ? ModuleDirectory() : std::string(directory);
    sound_.Load(JoinPath(base, name));
}

void SoundClip::Play(int mode) { sound_.Play(mode != 0 && mode != 1); }

void SoundClip::Unload() {
    sound_.Stop();
    sound_.Unload();
}

}  // namespace tsukimado
