#pragma once
// The Board's thirteen sound slots behind a small interface, so that tests
// can record what is played. The program uses SlotSounds (sound/SoundSlots).
#include <memory>
#include <string>

namespace tsukimado {

class BoardSounds {
public:
    virtual ~BoardSounds() = default;
    virtual void LoadAll() = 0;
    // Slot 1 to 13; mode 0 or 1 plays once, anything else loops.
    virtual void Play(int slot, int mode) = 0;
    // Slot 1 to 13, or 0 for all thirteen.
    virtual void Stop(int slot) = 0;
    // Stops and unloads all thirteen.
    virtual void UnloadAll() = 0;
};

// The real slots, loaded from directory (the Data folder of the sound effects).
std::unique_ptr<BoardSounds> MakeSlotSounds(std::string directory);

}  // namespace tsukimado
