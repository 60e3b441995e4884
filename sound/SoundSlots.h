#pragma once
// The thirteen effect slots, numbered 1 to 13, each on its own mixer
// channel. Slots 5 and 9 have no file and stay silent. Play and stop may come
// from any thread, also while another thread unloads.
//
// Loading decodes on a thread of its own, so that the caller (the window
// being set up) goes on at once. Every other operation on a slot first waits
// until that slot is loaded: a sound is never played before it is ready.
#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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
    // Starts loading every slot that has a file from directory, in slot
    // order, and returns.
    void LoadAll(std::string_view directory);
    // Waits until the loading that LoadAll started has ended.
    void AwaitLoaded() { AwaitSlot(kSlotCount); }
    // Slots 1 to 13; any other number does nothing.
    void PlaySound(int slot, int mode);
    // Slots 1 to 13, or 0 for all thirteen in slot order.
    void StopSound(int slot);
    // Stops and unloads all thirteen in slot order; a load still running
    // ends first, skipping the slots it has not reached.
    void UnloadAll();

    bool IsLoaded(int slot) const;
    bool IsPlaying(int slot) const;
    bool IsLooping(int slot) const;

private:
    SoundClip* Clip(int slot);
    const SoundClip* Clip(int slot) const;
    // Blocks until the slots up to this one are loaded (or skipped).
    void AwaitSlot(int slot) const;
    void EndLoader();

    std::array<SoundClip, kSlotCount> clips_;

    mutable std::mutex mutex_;
    mutable std::condition_variable progress_;
    int loadedThrough_ = kSlotCount;  // under mutex_
    bool cancel_ = false;             // under mutex_
    std::mutex loaderMutex_;          // held while the loader is started or joined
    std::thread loader_;
};

}  // namespace tsukimado
