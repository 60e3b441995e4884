#pragma once
// Internal to sound/: the device's state and the lock that every voice
// operation holds, so that no operation ever touches a voice that the
// device's release is freeing.
#include <SDL.h>

#include <mutex>
#include <set>

namespace tsukimado {

class PcmSound;

class SoundDeviceState {
public:
    static SoundDeviceState& Get();

    std::recursive_mutex mutex;
    bool open = false;
    int frequency = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    bool switchedOff = false;
    bool inBackground = false;
    void ApplyVolumeLocked();

    // Under mutex: the sounds that hold a voice.
    void Add(PcmSound* sound) { loaded_.insert(sound); }
    void Remove(PcmSound* sound) { loaded_.erase(sound); }
    void ReleaseAllLocked();

private:
    std::set<PcmSound*> loaded_;
};

}  // namespace tsukimado
