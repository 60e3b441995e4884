#pragma once
// One loaded effect: a mixer voice holding its decoded PCM in the device's
// format (the one copy of the samples kept), played on a fixed mixer
// channel. A replay restarts the effect; different channels
// mix. Every operation is safe to call from any thread, also while another
// thread releases the device.
#include <cstdint>
#include <string_view>
#include <vector>

#include "sound/WaveFormat.h"

struct Mix_Chunk;

namespace tsukimado {

class PcmSound {
public:
    // channel: 0 to kSoundChannelCount - 1.
    explicit PcmSound(int channel);
    ~PcmSound();
    PcmSound(const PcmSound&) = delete;
    PcmSound& operator=(const PcmSound&) = delete;

    // Fails without reading the file when there is no device or this sound
    // is already loaded; otherwise LoadSoundFile and a voice of its PCM. A
    // file that gives no voice is named on standard error (ReportSoundFailure).
    bool Load(std::string_view path);
    // The same from PCM already in memory; its samples become the voice.
    bool LoadPcm(PcmData pcm);
    // From the start, once or looping until stopped.
    bool Play(bool loop);
    bool Stop();
    void Unload();

    bool IsLoaded() const;
    // Whether the mixer channel is playing this sound right now.
    bool IsPlaying() const;
    bool IsLooping() const;
    int Channel() const { return channel_; }
    WaveFormat Format() const;  // of the loaded PCM; empty when not loaded
    std::uint32_t ByteCount() const;

private:
    friend class SoundDeviceState;
    void ReleaseLocked();
    // The output rests: a loop playing now is to start again when it wakes.
    void KeepLoopLocked();
    // The output woke: starts the loop kept.
    void ResumeLocked();
    bool RestingLoopLocked() const { return resting_loop_; }

    const int channel_;
    std::vector<std::uint8_t> format_;  // the loaded PCM's record
    std::uint32_t byteCount_ = 0;       // and its size before conversion
    std::vector<std::uint8_t> voice_;   // the PCM in the device's format
    Mix_Chunk* chunk_ = nullptr;
    bool loop_ = false;
    bool resting_loop_ = false;  // playing, as far as anyone can tell, while the output rests
};

}  // namespace tsukimado
