#pragma once
// Sound slots for tests: nothing is played, every call is recorded.
#include <mutex>
#include <vector>

#include "board/BoardSounds.h"

namespace tsukimado::testing {

struct SoundEvent {
    enum Kind { Load, Play, Stop, Unload } kind;
    int slot = 0;  // Play and Stop
    int mode = 0;  // Play
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

class RecordingSounds : public BoardSounds {
public:
    void LoadAll() override;
    void Play(int slot, int mode) override;
    void Stop(int slot) override;
    void UnloadAll() override;

    std::vector<SoundEvent> Events() const;
    void ClearEvents();
    // How often slot was started (any mode).
    int PlayCount(int slot) const;
    // Whether the slot is looping now: played with a looping mode, not
    // stopped or unloaded since.
    bool IsLooping(int slot) const;
    // Starts of slot while the slots were loaded (an unloaded slot is silent).
    int AudiblePlayCount(int slot) const;
    // LoadAll ran and UnloadAll has not since.
    bool IsLoaded() const;

private:
    mutable std::mutex mutex_;
    std::vector<SoundEvent> events_;
    std::vector<int> audible_;  // slots started while loaded
    bool looping_[14] = {};
    bool loaded_ = false;
};

}  // namespace tsukimado::testing
