#include "sound/PcmSound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>

#include "sound/SoundDevice.h"
#include "sound/SoundDeviceState.h"
#include "sound/SoundLoader.h"

namespace tsukimado {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The smallest voice the mixer is given; less than this stays unloaded.
constexpr std::size_t kMinimumBytes = 4;

std::optional<SDL_AudioFormat> SampleFormat(const WaveFormat& f) {
    switch (f.wBitsPerSample) {
        case 8: return AUDIO_U8;
        case 16: return AUDIO_S16LSB;
        case 32: return AUDIO_S32LSB;
        default: return std::nullopt;
    }
}

// The PCM converted to the device's format, rate and channels, in the
// sample buffer itself (grown when the conversion needs room); nothing when
// the record doesn't describe PCM that the converter takes.
std::optional<std::vector<std::uint8_t>> ToDeviceFormat(PcmData&& pcm, const SoundDeviceState& device) {
    std::optional<WaveFormat> f = WaveFormat::Parse(pcm.format);
    if (!f || f->wFormatTag != WaveFormat::kPcmTag) return std::nullopt;
    std::optional<SDL_AudioFormat> format = SampleFormat(*f);
    if (!format || f->nChannels == 0 || f->nChannels > 255 || f->nSamplesPerSec == 0 ||
        f->nSamplesPerSec > INT_MAX)
        return std::nullopt;
    const std::size_t frame = static_cast<std::size_t>(f->nChannels) * (f->wBitsPerSample / 8);
    // A record whose block size disagrees with its channels and sample width is refused, since the
    // frame size below would cut samples in the wrong places.
    if (f->nBlockAlign != frame) return std::nullopt;
    // Drops an incomplete frame at the end: with 16-bit stereo, 1003 bytes become 1000.
    const std::size_t bytes = pcm.samples.size() - pcm.samples.size() % frame;
    if (bytes < kMinimumBytes) return std::nullopt;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, *format, static_cast<Uint8>(f->nChannels), static_cast<int>(f->nSamplesPerSec),
                          device.format, static_cast<Uint8>(device.channels), device.frequency) < 0)
        return std::nullopt;
    // SDL converts in place, so the buffer must hold the largest intermediate result, not just the
    // final one; its lengths are ints, hence the limit.
    const std::size_t room = bytes * static_cast<std::size_t>(cvt.len_mult);
    if (room > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    std::vector<std::uint8_t> buffer = std::move(pcm.samples);
    buffer.resize(std::max(room, bytes));
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
        buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        buffer.resize(bytes);
    }
    // Lowering the rate or the channel count can shrink a very short sound below the minimum, so
    // the size is checked again.
    if (buffer.size() < kMinimumBytes) return std::nullopt;
    buffer.shrink_to_fit();
    return buffer;
}

}  // namespace

PcmSound::PcmSound(int channel) : channel_(channel) {}

PcmSound::~PcmSound() { Unload(); }

bool PcmSound::Load(std::string_view path) {
    {
        SoundDeviceState& device = SoundDeviceState::Get();
        Lock lock(device.mutex);
        if (!device.open || chunk_) return false;
    }
    PcmData pcm;
    std::string why;
    if (!LoadSoundFile(path, pcm, &why)) {
        ReportSoundFailure(path, why);
        return false;
    }
    if (LoadPcm(std::move(pcm))) return true;
    // The device was open a moment ago; if it still is, the sound itself is at fault.
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (device.open) ReportSoundFailure(path, "holds no sound the device can play");
    return false;
}

bool PcmSound::LoadPcm(PcmData pcm) {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (!device.open || chunk_ || channel_ < 0 || channel_ >= kSoundChannelCount) return false;
    try {
        std::vector<std::uint8_t> format = pcm.format;
        const std::uint32_t byteCount = pcm.ByteCount();
        std::optional<std::vector<std::uint8_t>> voice = ToDeviceFormat(std::move(pcm), device);
        if (!voice) return false;
        voice_ = std::move(*voice);
        // The mixer's chunk over our samples, made here since the mixer's
        // own maker wants the output awake (Mix_FreeChunk frees it, and
        // not the samples).
        chunk_ = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (!chunk_) {
            voice_ = {};
            return false;
        }
        *chunk_ = Mix_Chunk{0, voice_.data(), static_cast<Uint32>(voice_.size()), MIX_MAX_VOLUME};
        format_ = std::move(format);
        byteCount_ = byteCount;
        loop_ = false;
        device.Add(this);
        return true;
    } catch (const std::bad_alloc&) {
        voice_ = {};
        return false;
    }
}

bool PcmSound::Play(bool loop) {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (!device.open || !chunk_) return false;
    loop_ = loop;
    resting_loop_ = false;
    if (!device.awake && device.Silenced()) {
        // Nothing would be heard: a loop waits for the silence to end, a
        // single play is over unheard.
        resting_loop_ = loop;
        return true;
    }
    if (!device.WakeLocked()) return false;
    // Playing on the sound's own channel cuts off a start still running.
    return Mix_PlayChannel(channel_, chunk_, loop ? -1 : 0) == channel_;
}

bool PcmSound::Stop() {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (!device.open || !chunk_) return false;
    resting_loop_ = false;
    if (device.awake && Mix_GetChunk(channel_) == chunk_) Mix_HaltChannel(channel_);
    return true;
}

void PcmSound::KeepLoopLocked() {
    resting_loop_ = loop_ && Mix_GetChunk(channel_) == chunk_ && Mix_Playing(channel_) != 0;
}

void PcmSound::ResumeLocked() {
    if (!resting_loop_) return;
    resting_loop_ = false;
    Mix_PlayChannel(channel_, chunk_, -1);
}

void PcmSound::Unload() {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (!device.open || !chunk_) return;
    ReleaseLocked();
}

void PcmSound::ReleaseLocked() {
    // Freeing the chunk halts any channel that plays it before the samples go.
    SoundDeviceState::Get().AwaitClosedLocked();
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    voice_ = {};
    format_ = {};
    byteCount_ = 0;
    loop_ = false;
    resting_loop_ = false;
    SoundDeviceState::Get().Remove(this);
}

bool PcmSound::IsLoaded() const {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    return chunk_ != nullptr;
}

bool PcmSound::IsPlaying() const {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    if (!device.open || !chunk_) return false;
    if (!device.awake) return resting_loop_;
    return Mix_GetChunk(channel_) == chunk_ && Mix_Playing(channel_) != 0;
}

bool PcmSound::IsLooping() const {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    // Stop leaves loop_ set, so the flag counts only while the sound plays. IsPlaying locks the
    // mutex a second time here.
    return loop_ && IsPlaying();
}

WaveFormat PcmSound::Format() const {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    // An unloaded sound gives a default WaveFormat, as does a record that can't be parsed.
    return chunk_ ? WaveFormat::Parse(format_).value_or(WaveFormat{}) : WaveFormat{};
}

std::uint32_t PcmSound::ByteCount() const {
    SoundDeviceState& device = SoundDeviceState::Get();
    Lock lock(device.mutex);
    return chunk_ ? byteCount_ : 0;
}

}  // namespace tsukimado
