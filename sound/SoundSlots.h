#pragma once
// The thirteen effect slots, numbered 1 to 13, each on its own mixer
// channel. Slots 5 and 9 have no file and stay silent. Play and stop may come
// from any thread, also while another thread unloads.
#include <array>
#include <string>
#include <string_view>

#include "sound/SoundClip.h"

namespace tsukimado {

class SoundSlots {
public:
    static constexpr int kSlotCount = 13;

    SoundSlots();
    ~SoundSlots() { UnloadAll(); }
    SoundSlots(const SoundSlots&) = delete;
    SoundSlots& operator=(const SoundSlots&) = delete;

    // Whether a slot has a file ("SoundNN.mp3"); "" for a slot without one.
    static bool HasFile(int slot);
    static std::string FileName(int slot);
    // The Data folder beside the executable.
    static std::string DefaultDirectory();

    // Loads every slot that has a file from directory (empty: the default),
    // in slot order.
    void LoadAll(std::string_view directory = {});
    // Slots 1 to 13; any other number does nothing.
    void PlaySound(int slot, int mode);
    // Slots 1 to 13, or 0 for all thirteen in slot order.
    void StopSound(int slot);
    // Stops and unloads all thirteen in slot order.
    void UnloadAll();

    bool IsLoaded(int slot) const;
    bool IsPlaying(int slot) const;
    bool IsLooping(int slot) const;

private:
    SoundClip* Clip(int slot);
    const SoundClip* Clip(int slot) const;

    std::array<SoundClip, kSlotCount> clips_;
};

}  // namespace tsukimado
