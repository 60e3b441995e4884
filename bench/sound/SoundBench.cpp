// Decoding every shipped effect (data/Sound*.mp3, or the test fixtures when
// there are none) from memory: our decoder, the whole file load, and Debian's
// libmpg123 on the same bytes as a yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/Mp3Decoder.h"
#include "sound/SoundDevice.h"
#include "sound/SoundLoader.h"
#include "sound/SoundSlots.h"

#ifdef TSUKIMADO_HAVE_MPG123
#include <mpg123.h>
#endif

namespace {

struct Effect {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Tries the data directory first and takes the fixtures only when it yielded no effect. With the
// error_code overload a directory that cannot be opened gives an empty loop instead of an
// exception.
std::vector<Effect> LoadEffects() {
    std::vector<Effect> effects;
    for (const char* dir : {TSUKIMADO_DATA_DIR, TSUKIMADO_FIXTURE_DIR}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".mp3") continue;
            // The name prefix is asked for only in the data directory; a fixture needs just the
            // extension. One side is a std::string so that the text is compared, not the pointers.
            if (dir == std::string(TSUKIMADO_DATA_DIR) && name.rfind("Sound", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            effects.push_back({entry.path().string(),
                               {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
        }
        if (!effects.empty()) break;
    }
    // Directory order is unspecified; sorting by path makes runs go through the files in the same
    // order.
    std::sort(effects.begin(), effects.end(), [](const Effect& a, const Effect& b) { return a.path < b.path; });
    return effects;
}

// Filled at the first call and then shared, so the references handed out stay valid while the
// benchmarks run.
const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects = LoadEffects();
    return effects;
}

// Throughput is counted in compressed input bytes, which puts our decoder, the file load and
// mpg123 on one scale.
std::int64_t InputBytes() {
    std::int64_t total = 0;
    for (const Effect& e : Effects()) total += static_cast<std::int64_t>(e.bytes.size());
    return total;
}

void BM_DecodeMp3AllEffects(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        // Started again in each iteration, so the counter shows one pass over the files, not the
        // sum of all iterations.
        samples = 0;
        for (const Effect& e : Effects()) {
            auto pcm = tsukimado::DecodeMp3(e.bytes);
            // A file that fails to decode adds no samples, though its bytes still count in the
            // throughput.
            if (pcm) samples += pcm->samples.size() / 2;
            benchmark::DoNotOptimize(pcm);
        }
    }
    state.counters["files"] = static_cast<double>(Effects().size());
    state.counters["samples"] = static_cast<double>(samples);
    state.SetBytesProcessed(state.iterations() * InputBytes());
}
BENCHMARK(BM_DecodeMp3AllEffects)->Unit(benchmark::kMillisecond);

void BM_LoadSoundFileAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const Effect& e : Effects()) {
            tsukimado::PcmData pcm;
            // Takes the path, not the bytes in memory, so opening and reading the file is part of
            // the time here.
            benchmark::DoNotOptimize(tsukimado::LoadSoundFile(e.path, pcm));
        }
    }
    state.SetBytesProcessed(state.iterations() * InputBytes());
}
BENCHMARK(BM_LoadSoundFileAllEffects)->Unit(benchmark::kMillisecond);

// Bytes without a frame: the scan in front of the decoder keeps this linear
// (libmp3lame alone took 0.12 s for 1 MiB and 7 s for 8 MiB of zeros).
void BM_DecodeMp3Zeros(benchmark::State& state) {
    // The argument is in MiB: 8 << 20 gives 8388608 bytes. With a linear scan the time for 8
    // should be about eight times that for 1.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(state.range(0)) << 20, 0);
    for (auto _ : state) benchmark::DoNotOptimize(tsukimado::DecodeMp3(zeros));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(zeros.size()));
}
BENCHMARK(BM_DecodeMp3Zeros)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The Board's set-up: how long LoadAll holds up its caller, and how long
// until every slot is ready, with SDL's dummy audio driver.
void SlotsLoad(benchmark::State& state, bool await) {
    // Must come before the device is opened, as SDL reads the variable when its audio starts; the
    // 1 replaces a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!tsukimado::InitSoundDevice() && !tsukimado::SoundDeviceExists()) {
        state.SkipWithError("no sound device");
        return;
    }
    for (auto _ : state) {
        tsukimado::SoundSlots slots;
        slots.LoadAll(TSUKIMADO_DATA_DIR);
        // Without the wait, the measured time ends when LoadAll returns, even if slots are still
        // loading.
        if (await) slots.AwaitLoaded();
        state.PauseTiming();
        // Unloaded with the clock stopped; the destructor of slots runs only after ResumeTiming,
        // inside the measured time.
        slots.UnloadAll();
        state.ResumeTiming();
    }
    tsukimado::ReleaseSoundDevice();
}
void BM_SlotsLoadAllReturns(benchmark::State& state) { SlotsLoad(state, false); }
void BM_SlotsLoadAllReady(benchmark::State& state) { SlotsLoad(state, true); }
BENCHMARK(BM_SlotsLoadAllReturns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotsLoadAllReady)->Unit(benchmark::kMillisecond);

#ifdef TSUKIMADO_HAVE_MPG123
// All channels as 16-bit samples, as lame's decoder produces before we drop
// the right one.
std::size_t DecodeWithMpg123(const std::vector<std::uint8_t>& bytes) {
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return 0;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats, then allows only signed 16-bit at the nine listed rates, mono
    // or stereo, so the output keeps the stream's own rate and channel count.
    mpg123_format_none(mh);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    std::size_t total = 0;
    if (mpg123_open_feed(mh) == MPG123_OK) {
        // Static, so that the 64 KiB are allocated and zeroed once and not for each file; calls
        // must therefore not overlap.
        static std::vector<unsigned char> out(1 << 16);
        std::size_t done = 0;
        int r = mpg123_decode(mh, bytes.data(), bytes.size(), out.data(), out.size(), &done);
        total += done;
        // The first call fed all the input, so these calls only drain it; MPG123_NEED_MORE is the
        // normal end. For 150000 bytes of output, done adds 65536 twice and then 18928.
        while (r != MPG123_ERR && r != MPG123_NEED_MORE) {
            r = mpg123_decode(mh, nullptr, 0, out.data(), out.size(), &done);
            total += done;
        }
    }
    mpg123_delete(mh);
    return total;
}

void BM_Mpg123AllEffects(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Effect& e : Effects()) bytes += DecodeWithMpg123(e.bytes);
    }
    state.counters["files"] = static_cast<double>(Effects().size());
    // Bytes over all channels, so a stereo pair counts 4 here; not the same unit as the samples
    // counter above.
    state.counters["out_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * InputBytes());
}
BENCHMARK(BM_Mpg123AllEffects)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
