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

// Every voice is silent (it keeps playing, so a loop is heard again at once)
// while either reason holds: the player's sound switch, or the focus being
// in another application. Any thread; kept across the device's opening.
enum class SoundSilence { SwitchedOff, InBackground };
void SetSoundSilenced(SoundSilence reason, bool on);
bool SoundSilenced();

// The device's output rests (closed, no audio thread) while nothing is to
// be heard: at once while silenced, and after a delay (2 s; tests shorten
// it) once nothing plays. The next sound opens it again first; a loop that
// was playing when it rested is started again then. Whether it is open now:
bool SoundOutputAwake();
void SetSoundRestDelay(int ms);

}  // namespace tsukimado
