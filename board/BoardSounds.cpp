/*
 * Puts a SoundSlots object behind the BoardSounds interface, with slot and mode passed through
 * unchecked. MakeSlotSounds only stores the directory, because LoadAll takes no argument and reads
 * it from the object later.
 */
#include "board/BoardSounds.h"

#include "sound/SoundSlots.h"

namespace tsukimado {

namespace {

class SlotSounds : public BoardSounds {
public:
    explicit SlotSounds(std::string directory) : directory_(std::move(directory)) {}
    void LoadAll() override { slots_.LoadAll(directory_); }
    void Play(int slot, int mode) override { slots_.PlaySound(slot, mode); }
    void Stop(int slot) override { slots_.StopSound(slot); }
    void UnloadAll() override { slots_.UnloadAll(); }

private:
    std::string directory_;
    SoundSlots slots_;
};

}  // namespace

std::unique_ptr<BoardSounds> MakeSlotSounds(std::string directory) {
    return std::make_unique<SlotSounds>(std::move(directory));
}

}  // namespace tsukimado
