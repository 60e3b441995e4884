/*
 * Implements the painting tools: masks hold coverage, canvases hold colour, and a shape passes
 * from a signed distance function through Mask::FromSdf to a mask, which Paint or PaintWith then
 * blends onto a canvas. Mask reads outside the picture give zero and canvas writes through Blend
 * and Set are clipped there, so shapes may hang over the edges. Mask edits such as Union work in
 * place and return the mask for chaining, while filters such as Blurred build a new one. The noise
 * functions keep no state and depend only on their arguments; Rng advances its own state with each
 * draw.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tsukimado::art {

// t is not clamped: 0 gives a, 1 gives b, and values beyond them extrapolate past the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Color Clamp(Color c) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 255.0f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// ---------------------------------------------------------------- Mask

Mask Mask::FromSdf(int w, int h, const std::function<float(float, float)>& sdf) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.Ref(x, y) = std::clamp(0.5f - sdf(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
    return m;
}

Mask& Mask::Union(const Mask& o, int dx, int dy) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) Ref(x, y) = std::max(At(x, y), o.At(x - dx, y - dy));
    return *this;
}

Mask& Mask::Subtract(const Mask& o, int dx, int dy) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) Ref(x, y) = At(x, y) * (1.0f - o.At(x - dx, y - dy));
    return *this;
}

Mask& Mask::Intersect(const Mask& o, int dx, int dy) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) Ref(x, y) = std::min(At(x, y), o.At(x - dx, y - dy));
    return *this;
}

Mask& Mask::Multiply(float k) {
    for (float& v : a_) v = std::clamp(v * k, 0.0f, 1.0f);
    return *this;
}

Mask& Mask::Threshold(float t) {
    for (float& v : a_) v = v >= t ? 1.0f : 0.0f;
    return *this;
}

// Each pixel takes the strongest neighbour, weighted by a disc with a soft rim. With radius 1.5, a
// neighbour at distance 1 counts fully, a diagonal one at 1.41 counts about 0.59 and one at
// distance 2 not at all. The result goes to a separate mask so that widened pixels do not spread
// again.
Mask Mask::Dilated(float radius) const {
    Mask out(w_, h_);
    int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float best = 0.0f;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    float d = std::sqrt(static_cast<float>(i * i + j * j));
                    float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    if (w > 0.0f) best = std::max(best, At(x + i, y + j) * w);
                }
            out.Ref(x, y) = best;
        }
    return out;
}

// Each pass averages along rows into tmp, then along columns back into cur. Two passes turn the
// flat box into a tent: radius 1 gives weights 1, 2, 3, 2, 1 over 9 along each axis. The divisor
// is always the full window, so coverage fades near the picture's border, where outside pixels
// count as zero.
Mask Mask::Blurred(int radius) const {
    Mask cur = *this;
    for (int pass = 0; pass < 2; ++pass) {
        Mask tmp(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float s = 0;
                for (int i = -radius; i <= radius; ++i) s += cur.At(x + i, y);
                tmp.Ref(x, y) = s / (2 * radius + 1);
            }
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float s = 0;
                for (int j = -radius; j <= radius; ++j) s += tmp.At(x, y + j);
                cur.Ref(x, y) = s / (2 * radius + 1);
            }
    }
    return cur;
}

Mask Mask::Shifted(int dx, int dy) const {
    Mask out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.Ref(x, y) = At(x - dx, y - dy);
    return out;
}

Mask Mask::Reduced(int f) const {
    // Integer division drops leftover pixels at the right and bottom: a width of 10 reduced by 4
    // gives 2 columns and ignores the last two.
    Mask out(w_ / f, h_ / f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            float s = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) s += At(x * f + i, y * f + j);
            out.Ref(x, y) = s / (f * f);
        }
    return out;
}

void Mask::Bounds(int& x0, int& y0, int& x1, int& y1, float t) const {
    // The box starts inside out so the first covered pixel sets all four sides. If none is found
    // it is still inside out, and the last line turns it into zeros.
    x0 = w_, y0 = h_, x1 = 0, y1 = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (At(x, y) > t) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
}

// ---------------------------------------------------------------- Canvas

Color Canvas::AtClamped(int x, int y) const {
    // Needs a canvas of at least one pixel, since the clamp range would otherwise be reversed.
    return At(std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1));
}

void Canvas::Blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
    Color& d = p_[Index(x, y)];
    // Full coverage copies the colour outright, so no rounding from Mix gets into solid areas.
    d = a >= 1.0f ? c : Mix(d, c, a);
}

void Canvas::Fill(Color c) { std::fill(p_.begin(), p_.end(), c); }

void Canvas::FillRect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) p_[Index(x, y)] = c;
}

void Canvas::Shade(const std::function<Color(int, int)>& f) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) p_[Index(x, y)] = f(x, y);
}

void Canvas::Paint(const Mask& m, Color c, int ox, int oy, float alpha) {
    for (int y = 0; y < m.H(); ++y)
        for (int x = 0; x < m.W(); ++x) Blend(x + ox, y + oy, c, m.At(x, y) * alpha);
}

void Canvas::PaintWith(const Mask& m, const std::function<Color(int, int)>& f, int ox, int oy) {
    for (int y = 0; y < m.H(); ++y)
        for (int x = 0; x < m.W(); ++x) {
            float a = m.At(x, y);
            // f runs only where there is coverage, but it may be given coordinates off the canvas
            // when the mask hangs over an edge.
            if (a > 0.0f) Blend(x + ox, y + oy, f(x + ox, y + oy), a);
        }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) Set(x + i, y + j, src.At(i, j));
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.p_[out.Index(i, j)] = AtClamped(x + i, y + j);
    return out;
}

Canvas Canvas::Rotated180() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.p_[out.Index(x, y)] = At(w_ - 1 - x, h_ - 1 - y);
    return out;
}

// ---------------------------------------------------------------- shapes

float SdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    // The box is shrunk by the radius and the distance then reduced by it, which rounds the
    // corners. Outside a corner the distance is diagonal: with radius 0, a point 3 across and 4
    // down from the corner is 5 away. Inside, the nearer side decides. The radius should not
    // exceed the smaller half side.
    float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping t to the segment gives round ends; a segment of zero length becomes a disc.
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// Finds the squared distance to the nearest edge and takes the root once at the end. The loop
// begins with the edge from the last point to the first, so the outline closes without repeating a
// point.
float SdPolygon(float x, float y, const std::vector<float>& v) {
    std::size_t n = v.size() / 2;
    float d = (x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[2 * j] - v[2 * i], ey = v[2 * j + 1] - v[2 * i + 1];
        float wx = x - v[2 * i], wy = y - v[2 * i + 1];
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // The sign flips at each edge crossed by a horizontal ray from the point, so an odd count
        // means inside, whichever way the points wind. Pairing >= with < counts a vertex shared by
        // two edges once.
        bool c1 = y >= v[2 * i + 1], c2 = y < v[2 * j + 1], c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Mask CircleMask(int w, int h, float cx, float cy, float r) {
    return Mask::FromSdf(w, h, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); });
}

Mask RingMask(int w, int h, float cx, float cy, float r, float hw) {
    // Folding the distance at the circle makes a band on both sides of it: r 10 with hw 2 covers
    // radii 8 to 12.
    return Mask::FromSdf(w, h, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - hw; });
}

Mask BoxMask(int w, int h, float x0, float y0, float x1, float y1, float radius) {
    // Sides on whole coordinates come out crisp: x0 = 2 and x1 = 5 fully cover columns 2, 3 and 4
    // and leave 1 and 5 empty.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    return Mask::FromSdf(w, h, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, radius); });
}

Mask PolygonMask(int w, int h, const std::vector<float>& xy) {
    return Mask::FromSdf(w, h, [&](float x, float y) { return SdPolygon(x, y, xy); });
}

Mask LineMask(int w, int h, float ax, float ay, float bx, float by, float width) {
    return Mask::FromSdf(w, h, [=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by, width / 2); });
}

// ---------------------------------------------------------------- noise

std::uint64_t Rng::Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the quotient cannot round up to 1. Hash01 keeps 24 bits
// for the same reason.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

static std::uint32_t HashInts(std::uint32_t seed, int x, int y) {
    // The unsigned casts give negative coordinates a defined wrapped value.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(std::uint32_t seed, int x, int y) {
    return static_cast<float>(HashInts(seed, x, y) >> 8) / static_cast<float>(1u << 24);
}

// Blends the hashed values at the four corners of the lattice cell holding the point. With a
// period of 48 and 4 cells, x = 30 gives fx = 2.5, halfway between corners 2 and 3.
float TileNoise(std::uint32_t seed, float x, float y, int periodX, int periodY, int cellsX, int cellsY) {
    float fx = x * cellsX / periodX, fy = y * cellsY / periodY;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Easing the fraction flattens the slope at the lattice lines, which hides creases between
    // cells: 0.25 becomes about 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The remainder of a negative value is negative in C++, hence the second step: -1 of 4 becomes
    // 3. Corner 4 becomes 0, which joins the tile's far edge to its start.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    auto corner = [&](int cx, int cy) { return Hash01(seed, wrap(cx, cellsX), wrap(cy, cellsY)); };
    float a = corner(ix, iy) * (1 - tx) + corner(ix + 1, iy) * tx;
    float b = corner(ix, iy + 1) * (1 - tx) + corner(ix + 1, iy + 1) * tx;
    return a * (1 - ty) + b * ty;
}

float TileFbm(std::uint32_t seed, float x, float y, int periodX, int periodY, int cellsX, int cellsY,
              int octaves, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed so the lattices do not echo one another, and its doubled
        // cells still fit the same period.
        sum += amp * TileNoise(seed + 101u * o, x, y, periodX, periodY, cellsX << o, cellsY << o);
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed weights keeps the result in range: three octaves at gain 0.5 sum to
    // 1.75. At least one octave is needed, or the divisor is zero.
    return sum / norm;
}

}  // namespace tsukimado::art
