#include "sound/SoundSlots.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <system_error>
#include <utility>

#include "sound/SoundDevice.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

static_assert(SoundSlots::kSlotCount <= kSoundChannelCount);

template <std::size_t... I>
std::array<SoundClip, sizeof...(I)> MakeClips(std::index_sequence<I...>) {
    return {SoundClip(static_cast<int>(I))...};
}

}  // namespace

SoundSlots::SoundSlots() : clips_(MakeClips(std::make_index_sequence<kSlotCount>{})) {}

bool SoundSlots::HasFile(int slot) { return slot >= 1 && slot <= kSlotCount && slot != 5 && slot != 9; }

std::string SoundSlots::FileName(int slot) {
    if (!HasFile(slot)) return {};
    char name[16];
    // Two digits with a leading zero: slot 3 gives "Sound03.mp3", 11 characters and the
    // terminator.
    std::snprintf(name, sizeof name, "Sound%02d.mp3", slot);
    return name;
}

void SoundSlots::LoadAll(std::string_view directory) {
    if (!SoundDeviceExists()) return;
    std::lock_guard loaderLock(loaderMutex_);
    if (loader_.joinable()) loader_.join();
    {
        std::lock_guard lock(mutex_);
        loadedThrough_ = 0;
        cancel_ = false;
    }
    // One thread: LAME's decoder rewrites tables shared by every decoder
    // each time one starts, so two never decode at once.
    auto load = [this, base = std::string(directory)] {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            {
                std::lock_guard lock(mutex_);
                if (cancel_) break;
            }
            if (HasFile(slot)) Clip(slot)->Load(FileName(slot), base);
            std::lock_guard lock(mutex_);
            loadedThrough_ = slot;
            progress_.notify_all();
        }
        {
            std::lock_guard lock(mutex_);
            loadedThrough_ = kSlotCount;
            progress_.notify_all();
        }
#if defined(__GLIBC__)
        // The decoders' freed buffers sit in this thread's own heap, which
        // would keep their pages.
        malloc_trim(0);
#endif
    };
    try {
        loader_ = std::thread(std::move(load));
    } catch (const std::system_error&) {
        load();  // no thread to be had: load here, as before
    }
}

void SoundSlots::AwaitSlot(int slot) const {
    std::unique_lock lock(mutex_);
    // Before the first LoadAll the progress already stands at kSlotCount, so this returns at once.
    progress_.wait(lock, [&] { return loadedThrough_ >= slot; });
}

void SoundSlots::EndLoader() {
    std::lock_guard loaderLock(loaderMutex_);
    {
        std::lock_guard lock(mutex_);
        cancel_ = true;
    }
    if (loader_.joinable()) loader_.join();
}

void SoundSlots::PlaySound(int slot, int mode) {
    if (SoundClip* clip = Clip(slot)) {
        AwaitSlot(slot);
        clip->Play(mode);
    }
}

void SoundSlots::StopSound(int slot) {
    if (slot == 0) {
        AwaitLoaded();
        for (SoundClip& clip : clips_) clip.Stop();
    } else if (SoundClip* clip = Clip(slot)) {
        AwaitSlot(slot);
        clip->Stop();
    }
}

void SoundSlots::UnloadAll() {
    // The loader has to end first, or it could load a clip that was just unloaded.
    EndLoader();
    for (SoundClip& clip : clips_) clip.Unload();
}

bool SoundSlots::IsLoaded(int slot) const {
    const SoundClip* clip = Clip(slot);
    // A number outside 1 to 13 has no clip and gives false without waiting.
    if (clip) AwaitSlot(slot);
    return clip && clip->Sound().IsLoaded();
}

bool SoundSlots::IsPlaying(int slot) const {
    const SoundClip* clip = Clip(slot);
    if (clip) AwaitSlot(slot);
    return clip && clip->Sound().IsPlaying();
}

bool SoundSlots::IsLooping(int slot) const {
    const SoundClip* clip = Clip(slot);
    if (clip) AwaitSlot(slot);
    return clip && clip->Sound().IsLooping();
}

SoundClip* SoundSlots::Clip(int slot) {
    return slot >= 1 && slot <= kSlotCount ? &clips_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

const SoundClip* SoundSlots::Clip(int slot) const {
    return slot >= 1 && slot <= kSlotCount ? &clips_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

}  // namespace tsukimado
