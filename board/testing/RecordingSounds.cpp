/*
 * Logs each sound call and keeps a small model of the slots beside the log, so a test can ask both
 * what was requested and what would have been heard. LoadAll has to come before Play for a start
 * to count as audible or looping. One mutex guards all the state, so one thread may record while
 * another reads.
 */
#include "board/testing/RecordingSounds.h"

namespace tsukimado::testing {

void RecordingSounds::LoadAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({SoundEvent::Load});
    loaded_ = true;
}

void RecordingSounds::Play(int slot, int mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({SoundEvent::Play, slot, mode});
    // Unloaded slots are silent.
    if (loaded_ && slot >= 1 && slot <= 13) {
        // Modes 0 and 1 do not loop; -1, for example, sets the flag, and a later Play with mode 0
        // clears it.
        looping_[slot] = mode != 0 && mode != 1;
        audible_.push_back(slot);
    }
}

void RecordingSounds::Stop(int slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({SoundEvent::Stop, slot});
    if (slot == 0) {
        // Slot 0 means every slot.
        for (bool& l : looping_) l = false;
    } else if (slot >= 1 && slot <= 13) {
        looping_[slot] = false;
    }
}

void RecordingSounds::UnloadAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({SoundEvent::Unload});
    for (bool& l : looping_) l = false;
    loaded_ = false;
}

std::vector<SoundEvent> RecordingSounds::Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

void RecordingSounds::ClearEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The loaded and looping states survive, so a slot that was looping still reports it.
    events_.clear();
    audible_.clear();
}

int RecordingSounds::PlayCount(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const SoundEvent& e : events_) n += e.kind == SoundEvent::Play && e.slot == slot;
    return n;
}

int RecordingSounds::AudiblePlayCount(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (int s : audible_) n += s == slot;
    return n;
}

bool RecordingSounds::IsLooping(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slot >= 1 && slot <= 13 && looping_[slot];
}

bool RecordingSounds::IsLoaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_;
}

}  // namespace tsukimado::testing
