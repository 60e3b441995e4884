#pragma once
// The process's one sound device: SDL audio with SDL_mixer as the mixer.
// While it is absent every sound operation is a no-op that reports failure.
namespace tsukimado {

// Mixer channels: one per effect slot.
inline constexpr int kSoundChannelCount = 13;

// False when the device already exists or can't be opened.
bool InitSoundDevice();
// Unloads every loaded PcmSound, then closes the device. Safe to call while
// other threads play or stop sounds.
void ReleaseSoundDevice();
bool SoundDeviceExists();

}  // namespace tsukimado
