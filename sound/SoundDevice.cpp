/*
 * Opens and closes the process's audio output and turns the two silence reasons into one mixer
 * volume. The free functions lock the one SoundDeviceState before they touch it, so opening,
 * releasing and muting can't interleave. A successful opening stores the format the mixer reports.
 * The silence flags live apart from the device and are applied again each time it opens.
 */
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
    // Either flag alone gives volume 0. With no device only the flags change, and InitSoundDevice
    // applies them later.
    if (open) Mix_MasterVolume(switchedOff || inBackground ? 0 : MIX_MAX_VOLUME);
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
    // A new mixer has 8 channels, fewer than the 13 needed, so the count is raised here and the
    // number granted is checked. A failure undoes both earlier steps, newest first.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 ||
        Mix_AllocateChannels(kSoundChannelCount) < kSoundChannelCount) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    state.frequency = frequency;
    state.format = format;
    state.channels = channels;
    state.open = true;
    state.ApplyVolumeLocked();
    return true;
}

void ReleaseSoundDevice() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.open) return;
    // Voices go first, while the mixer that plays them is still open.
    state.ReleaseAllLocked();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    (reason == SoundSilence::SwitchedOff ? state.switchedOff : state.inBackground) = on;
    state.ApplyVolumeLocked();
}

bool SoundSilenced() {
    SoundDeviceState& state = SoundDeviceState::Get();
    std::lock_guard lock(state.mutex);
    return state.switchedOff || state.inBackground;
}

}  // namespace tsukimado
