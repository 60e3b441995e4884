// Play and stop from a second thread while the first unloads the slots and
// releases the device, as the game thread and the window thread do at
// shut-down. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "SoundTestSupport.h"
#include "sound/SoundDevice.h"
#include "sound/SoundSlots.h"

namespace tsukimado {
namespace {

using soundtest::Fixture;
using soundtest::ReadBytes;
using soundtest::ScratchDir;
using soundtest::WriteBytes;

TEST(SoundThreads, PlayAndStopRaceShutDownSafely) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScratchDir dir;
    const auto effect = ReadBytes(Fixture("mono22050.mp3"));
    for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot)
        if (SoundSlots::HasFile(slot)) WriteBytes(dir.File(SoundSlots::FileName(slot)), effect);

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(InitSoundDevice());
        SoundSlots slots;
        slots.LoadAll(dir.Path());
        ASSERT_TRUE(slots.IsLoaded(13));

        std::atomic<int> done{0};
        std::atomic<bool> quit{false};
        std::thread game([&] {
            for (int i = 0; !quit.load(); ++i) {
                const int slot = i % 15;
                if (i % 16 == 15) {
                    slots.StopSound(slot % 14);
                    (void)slots.IsPlaying(slot);
                } else {
                    slots.PlaySound(slot, i % 2 ? -1 : 0);
                }
                done.fetch_add(1, std::memory_order_relaxed);
            }
        });
        auto waitFor = [&](int more) {
            const int target = done.load(std::memory_order_relaxed) + more;
            while (done.load(std::memory_order_relaxed) < target) std::this_thread::yield();
        };
        waitFor(300);
        if (round == 1) {
            ReleaseSoundDevice();  // voices still loaded
        } else {
            slots.UnloadAll();
            waitFor(300);
            ReleaseSoundDevice();
        }
        waitFor(300);
        quit = true;
        game.join();
        for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot) EXPECT_FALSE(slots.IsLoaded(slot));
    }
}

TEST(SoundThreads, LoadingRunsBesideTheCallerAndEndsEarlyOnUnload) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScratchDir dir;
    const auto effect = ReadBytes(Fixture("stereo44100.mp3"));
    for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot)
        if (SoundSlots::HasFile(slot)) WriteBytes(dir.File(SoundSlots::FileName(slot)), effect);
    ASSERT_TRUE(InitSoundDevice());
    {
        SoundSlots slots;
        // A play from another thread waits for its slot instead of finding it
        // empty; an unload at once ends the load and leaves nothing behind.
        slots.LoadAll(dir.Path());
        std::atomic<bool> played{false};
        std::thread game([&] {
            slots.PlaySound(13, -1);
            played = slots.IsLoaded(13);
        });
        game.join();
        EXPECT_TRUE(played);
        slots.LoadAll(dir.Path());
        slots.UnloadAll();
        for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot) EXPECT_FALSE(slots.IsLoaded(slot));
        slots.PlaySound(1, 0);
        EXPECT_FALSE(slots.IsPlaying(1));
    }
    {
        SoundSlots slots;
        slots.LoadAll(dir.Path());  // destroyed while it loads
    }
    ReleaseSoundDevice();
}

}  // namespace
}  // namespace tsukimado
