#pragma once
// Internal to sound/: the device's state and the lock that every voice
// operation holds, so that no operation ever touches a voice that the
// device's release is freeing.
//
// The device exists (open) from InitSoundDevice to ReleaseSoundDevice; while
// it exists the mixer's output may rest (closed: SDL's audio thread gone, no
// wake-ups) when nothing is to be heard, and wakes before the next sound.
#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace tsukimado {

class PcmSound;

class SoundDeviceState {
public:
    static SoundDeviceState& Get();

    std::recursive_mutex mutex;
    bool open = false;
    bool awake = false;    // the mixer's output is open
    bool closing = false;  // the rester is closing it (without the lock)
    int frequency = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    bool switchedOff = false;
    bool inBackground = false;
    bool Silenced() const { return switchedOff || inBackground; }
    void ApplyVolumeLocked();

    // Under mutex: the sounds that hold a voice.
    void Add(PcmSound* sound) { loaded_.insert(sound); }
    void Remove(PcmSound* sound) { loaded_.erase(sound); }
    void ReleaseAllLocked();

    // Under mutex. Opens the output with the format the voices were made
    // for and starts again the loops that rested; false when it can't.
    bool WakeLocked();
    // Under mutex (held once: it lets go of it while SDL closes): closes
    // the output, keeping which loops were playing.
    void RestLocked();
    // Under mutex (held once): waits for a close in progress to end, before
    // a mixer call that the close would race with.
    void AwaitClosedLocked();
    // Under mutex: wakes the output when a loop rests (the silence is over).
    void WakeForLoopsLocked();

    // Any thread, also SDL's audio thread: something stopped or went
    // silent, so the output may rest (after the rest delay when it is only
    // that nothing plays; at once when silenced).
    void NotifyMayRest();
    void StartRester();
    void StopRester();  // not under mutex
    int restDelayMs = 2000;

private:
    void RunRester();

    std::set<PcmSound*> loaded_;
    std::mutex rest_mutex_;
    std::condition_variable rest_cv_;
    bool rest_check_ = false;
    bool rester_stopping_ = false;
    std::thread rester_;
};

}  // namespace tsukimado
