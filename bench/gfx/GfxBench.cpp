// Copy costs of the image operations the Board uses most, each beside its
// floor in the same run: a plain memcpy of the same bytes, a linear pass
// over the pixels, a masked paste of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/StretchedCopies.h"

namespace tsukimado {
namespace {

constexpr COLORREF kMagenta = 0xFF00FF;

void Picture(DibImage& img) {
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) img.SetPixel(x, y, Rgb(x * 7, y * 3, (x ^ y) & 0xFF));
}

void Card(DibImage& card, int width = 47) {
    card.Create(24, width, 79, -1);
    Picture(card);
    card.FillSolidRect(0, 0, width, 3, kMagenta);  // rounded-corner key areas
    card.FillSolidRect(0, 76, width, 3, kMagenta);
    card.SetColorKey(static_cast<int>(kMagenta));
}

// Arg: the card's width (47, and 23 as the floor of a turn's narrowed frame).
void BM_PasteCardWithMask(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    DibImage surface(24, 640, 400, -1), card;
    Card(card, width);
    for (auto _ : state) {
        surface.PasteImage(&card, 100, 100, width, 79, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * width * 79 * 3);
}
BENCHMARK(BM_PasteCardWithMask)->Arg(47)->Arg(23);

void BM_PaintSurfaceToWindow(benchmark::State& state) {
    const int frontBits = static_cast<int>(state.range(0));
    DibImage surface(24, 640, 400, -1), front(frontBits, 644, 426, -1);
    Picture(surface);
    CDC window;
    window.CreateForTarget(&front, {2, 24}, Rect{2, 24, 642, 424}, [](const Rect&) {}, &front.GetLock());
    for (auto _ : state) {
        surface.PaintTo(&window, 0, 0, 0, 0, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 400 * 3);
}
BENCHMARK(BM_PaintSurfaceToWindow)->Arg(24)->Arg(32);

void BM_TileBackground(benchmark::State& state) {
    DibImage surface(24, 640, 400, -1), tile(24, 32, 32, -1);
    Picture(tile);
    for (auto _ : state) {
        surface.PasteImageTiled(&tile, 0, 0, 640, 400, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 400 * 3);
}
BENCHMARK(BM_TileBackground);

void BM_NarrowCard(benchmark::State& state) {
    DibImage surface(24, 640, 400, -1), card;
    Card(card);
    for (auto _ : state) {
        surface.PasteImageStretched(&card, 100, 100, 23, 79, 0, 0, 47, 79, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 23 * 79 * 3);
}
BENCHMARK(BM_NarrowCard);

// The same narrowing as a card turn draws it: from the kept copies.
void BM_NarrowCardKept(benchmark::State& state) {
    DibImage surface(24, 640, 400, -1), card;
    Card(card);
    StretchedCopies turns;
    for (auto _ : state) {
        turns.Paste(card, surface, 100, 100, 23, 79);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 23 * 79 * 3);
}
BENCHMARK(BM_NarrowCardKept);

void BM_SetColorKeySurface(benchmark::State& state) {
    DibImage surface(24, 640, 400, -1);
    Picture(surface);
    for (auto _ : state) {
        surface.SetColorKey(static_cast<int>(kMagenta));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 400 * 3);
}
BENCHMARK(BM_SetColorKeySurface);

// The floor of SetColorKey: one linear pass over as many bytes as the
// pixels (memchr for a byte that is not there, the C library's fastest read).
void BM_LinearPass(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(640 * 3) * 400, 1);
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(pixels.data(), 0, pixels.size()));
    state.SetBytesProcessed(state.iterations() * 640 * 400 * 3);
}
BENCHMARK(BM_LinearPass);

// The floor: memcpy of as many bytes, row by row as the images lie.
void BM_Memcpy(benchmark::State& state) {
    const std::size_t rowBytes = static_cast<std::size_t>(state.range(0)), rows = static_cast<std::size_t>(state.range(1));
    std::vector<std::uint8_t> a(rowBytes * rows, 1), b(rowBytes * rows);
    for (auto _ : state) {
        for (std::size_t r = 0; r < rows; ++r) std::memcpy(b.data() + r * rowBytes, a.data() + r * rowBytes, rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rowBytes * rows));
}
BENCHMARK(BM_Memcpy)->Args({47 * 3, 79})->Args({23 * 3, 79})->Args({640 * 3, 400});

}  // namespace
}  // namespace tsukimado

BENCHMARK_MAIN();
