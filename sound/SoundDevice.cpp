#include "sound/SoundDevice.h"

#include <SDL_mixer.h>

#include <vector>

#include "sound/PcmSound.h"
#include "sound/SoundDeviceState.h"

namespace tsukimado {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

// SDL's audio thread (or a halt's caller), with the mixer locked: only a
// note for the rester, which takes no mixer call under its own lock.
void OnChannelFinished(int) { SoundDeviceState::Get().NotifyMayRest(); }

}  // namespace

SoundDeviceState& SoundDeviceState::Get() {
    // Never destroyed: sounds in static storage may unload after exit begins.
    static SoundDeviceState* state = new SoundDeviceState;
    return *state;
}

void SoundDeviceState::ReleaseAllLocked() {
    // Works on a copy, so the loop stays valid even if a release takes its sound out of loaded_;
    // erasing the element under a set's iterator would invalidate it.
    std::vector<PcmSound*> sounds(loaded_.begin(), loaded_.end());
    for (PcmSound* sound : sounds) sound->ReleaseLocked();
}

void SoundDeviceState::ApplyVolumeLocked() {
    if (awake) Mix_MasterVolume(Silenced() ? 0 : MIX_MAX_VOLUME);
}

void SoundDeviceState::AwaitClosedLocked() {
    // Only the rester closes, without the lock; whoever needs the mixer
    // meanwhile lets it finish (a few tens of milliseconds, and rare).
    while (closing) {
        mutex.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mutex.lock();
    }
}

bool SoundDeviceState::WakeLocked() {
    if (!open) return false;
    if (awake) return true;
    AwaitClosedLocked();
    // No changes allowed: SDL converts to whatever the output takes now,
    // and the voices stay in the format they were made for.
    if (Mix_OpenAudioDevice(frequency, format, channels, kChunkFrames, nullptr, 0) != 0) return false;
    if (Mix_AllocateChannels(kSoundChannelCount) < kSoundChannelCount) {
        Mix_CloseAudio();
        return false;
    }
    Mix_ChannelFinished(OnChannelFinished);
    awake = true;
    ApplyVolumeLocked();
    for (PcmSound* sound : loaded_) sound->ResumeLocked();
    return true;
}

void SoundDeviceState::RestLocked() {
    if (!awake) return;
    for (PcmSound* sound : loaded_) sound->KeepLoopLocked();
    awake = false;
    // SDL's close waits for its audio thread to drain (tens of
    // milliseconds): not under the lock, which the game's threads take for
    // every sound, even those the silence swallows.
    closing = true;
    mutex.unlock();
    Mix_CloseAudio();
    mutex.lock();
    closing = false;
}

void SoundDeviceState::WakeForLoopsLocked() {
    for (PcmSound* sound : loaded_)
        if (sound->RestingLoopLocked()) {
            WakeLocked();
            return;
        }
}

void SoundDeviceState::NotifyMayRest() {
    {
        std::lock_guard<std::mutex> lock(rest_mutex_);
        rest_check_ = true;
    }
    rest_cv_.notify_one();
}

void SoundDeviceState::StartRester() {
    rester_stopping_ = false;
    rest_check_ = true;  // nothing may ever play
    rester_ = std::thread([this] { RunRester(); });
}

void SoundDeviceState::StopRester() {
    {
        std::lock_guard<std::mutex> lock(rest_mutex_);
        rester_stopping_ = true;
    }
    rest_cv_.notify_one();
    if (rester_.joinable()) rester_.join();
}

void SoundDeviceState::RunRester() {
    // The rester never holds its own lock while it takes the device's: the
    // mixer calls NotifyMayRest under the device's lock.
    for (;;) {
        {
            // At rest this thread sleeps until something happens.
            std::unique_lock<std::mutex> lock(rest_mutex_);
            rest_cv_.wait(lock, [this] { return rest_check_ || rester_stopping_; });
            if (rester_stopping_) return;
            rest_check_ = false;
        }
        int grace_ms = 0;
        {
            std::lock_guard device(mutex);
            // Only quiet: a moment's grace, so that clicks in a row keep it open.
            if (!Silenced()) grace_ms = restDelayMs;
        }
        if (grace_ms > 0) {
            // Counted from the last thing that stopped: another one starts it over.
            std::unique_lock<std::mutex> lock(rest_mutex_);
            if (rest_cv_.wait_for(lock, std::chrono::milliseconds(grace_ms),
                                  [this] { return rester_stopping_ || rest_check_; })) {
                if (rester_stopping_) return;
                continue;
            }
        }
        std::lock_guard device(mutex);
        if (awake && (Silenced() || Mix_Playing(-1) == 0)) RestLocked();
    }
}

bool InitSoundDevice() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    if (state.open) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 ||
        Mix_AllocateChannels(kSoundChannelCount) < kSoundChannelCount) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_ChannelFinished(OnChannelFinished);
    state.frequency = frequency;
    state.format = format;
    state.channels = channels;
    state.open = true;
    state.awake = true;
    state.ApplyVolumeLocked();
    state.StartRester();
    return true;
}

void ReleaseSoundDevice() {
    SoundDeviceState& state = SoundDeviceState::Get();
    {
        std::lock_guard lock(state.mutex);
        if (!state.open) return;
    }
    state.StopRester();
    std::lock_guard lock(state.mutex);
    if (!state.open) return;
    state.ReleaseAllLocked();
    if (state.awake) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.awake = false;
    state.open = false;
}

bool SoundDeviceExists() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    return state.open;
}

void SetSoundSilenced(SoundSilence reason, bool on) {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    const bool was = state.Silenced();
    (reason == SoundSilence::SwitchedOff ? state.switchedOff : state.inBackground) = on;
    state.ApplyVolumeLocked();
    if (state.Silenced() == was || !state.open) return;
    if (state.Silenced()) state.NotifyMayRest();
    else state.WakeForLoopsLocked();
}

bool SoundSilenced() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    return state.Silenced();
}

bool SoundOutputAwake() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    return state.awake;
}

void SetSoundRestDelay(int ms) {
    SoundDeviceState& state = SoundDeviceState::Get();
    {
        std::lock_guard lock(state.mutex);
        state.restDelayMs = ms;
    }
    state.NotifyMayRest();
}

}  // namespace tsukimado
