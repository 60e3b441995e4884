#pragma once
// Working pictures of the art generator: a floating-point RGB canvas and a
// coverage mask, with the anti-aliased shapes, noise and filters the art is
// painted with. Everything here is deterministic: the same calls give the
// same pixels on every machine.
#include <cstdint>
#include <functional>
#include <vector>

namespace tsukimado::art {

struct Color {
    float r = 0, g = 0, b = 0;  // 0..255
};

constexpr Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);
Color Clamp(Color c);

// Coverage in 0..1 per pixel.
class Mask {
public:
    Mask() = default;
    Mask(int w, int h, float v = 0.0f) : w_(w), h_(h), a_(static_cast<std::size_t>(w) * h, v) {}
    int W() const { return w_; }
    int H() const { return h_; }
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0.0f : a_[static_cast<std::size_t>(y) * w_ + x];
    }
    float& Ref(int x, int y) { return a_[static_cast<std::size_t>(y) * w_ + x]; }

    // Coverage of a signed distance field sampled at pixel centres
    // (negative inside): 0.5 - d, clamped.
    static Mask FromSdf(int w, int h, const std::function<float(float, float)>& sdf);

    Mask& Union(const Mask& o, int dx = 0, int dy = 0);
    Mask& Subtract(const Mask& o, int dx = 0, int dy = 0);
    Mask& Intersect(const Mask& o, int dx = 0, int dy = 0);
    Mask& Multiply(float k);
    Mask& Threshold(float t = 0.5f);  // hard edge: 0 or 1
    Mask Dilated(float radius) const;  // grey max over a disc
    Mask Blurred(int radius) const;    // box blur, applied twice
    Mask Shifted(int dx, int dy) const;
    // Area-averaged reduction by an integer factor.
    Mask Reduced(int factor) const;
    // Bounding box of coverage above t: x0, y0, x1, y1 (half-open); empty when none.
    void Bounds(int& x0, int& y0, int& x1, int& y1, float t = 0.05f) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> a_;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Color fill = {}) : w_(w), h_(h), p_(static_cast<std::size_t>(w) * h, fill) {}
    int W() const { return w_; }
    int H() const { return h_; }
    Color At(int x, int y) const { return p_[Index(x, y)]; }
    Color AtClamped(int x, int y) const;
    void Set(int x, int y, Color c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) p_[Index(x, y)] = c;
    }
    void Blend(int x, int y, Color c, float a);

    void Fill(Color c);
    void FillRect(int x0, int y0, int x1, int y1, Color c);  // half-open
    // Sets every pixel to f(x, y).
    void Shade(const std::function<Color(int, int)>& f);
    // Blends a colour through a mask placed at (ox, oy).
    void Paint(const Mask& m, Color c, int ox = 0, int oy = 0, float alpha = 1.0f);
    // Blends per-pixel colours f(x, y) through a mask at (ox, oy); f gets canvas coordinates.
    void PaintWith(const Mask& m, const std::function<Color(int, int)>& f, int ox = 0, int oy = 0);
    void Paste(const Canvas& src, int x, int y);
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas Rotated180() const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Color> p_;
};

// Signed distances (negative inside).
float SdCircle(float x, float y, float cx, float cy, float r);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius = 0.0f);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float SdPolygon(float x, float y, const std::vector<float>& xy);  // x0,y0,x1,y1,...

Mask CircleMask(int w, int h, float cx, float cy, float r);
Mask RingMask(int w, int h, float cx, float cy, float r, float halfWidth);
Mask BoxMask(int w, int h, float x0, float y0, float x1, float y1, float radius = 0.0f);
Mask PolygonMask(int w, int h, const std::vector<float>& xy);
Mask LineMask(int w, int h, float ax, float ay, float bx, float by, float width);

// Small fixed-seed generator (splitmix64), the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next();
    float Unit();                        // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

// Value noise in 0..1 that repeats every periodX by periodY pixels; the
// lattice has cellsX by cellsY cells over one period (a period must be a whole
// number of cells for the tile to be seamless).
float TileNoise(std::uint32_t seed, float x, float y, int periodX, int periodY, int cellsX, int cellsY);
// Sum of octaves of TileNoise, each doubling the cell count; 0..1.
float TileFbm(std::uint32_t seed, float x, float y, int periodX, int periodY, int cellsX, int cellsY,
              int octaves, float gain = 0.5f);
// Hash of integer coordinates to 0..1 (per-pixel grain).
float Hash01(std::uint32_t seed, int x, int y);

}  // namespace tsukimado::art
