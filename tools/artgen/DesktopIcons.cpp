#include "tools/artgen/DesktopIcons.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "res/ResourceIds.h"
#include "tools/artgen/Art.h"

namespace tsukimado::art {
namespace {

constexpr int kSupersample = 8;

unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v)))); }

std::uint32_t Crc32(const unsigned char* data, std::size_t length, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on return is what PNG's CRC calls for, and it also lets a returned
    // value be passed back in as crc to continue over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is noted once the
    // length is out.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<unsigned char> Stored(const std::vector<unsigned char>& raw) {
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes. The 256 pixel icon has 256 * 1025 = 262400 raw
    // bytes: four full blocks and a last one of 260. Testing at the end gives empty input its one
    // final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums under 16 bits, so
    // they pack into one word.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

void PutLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool MakeDirectories(const std::string& path) {
    // Makes each prefix in turn, parents first: a/b gives a, then a/b. Starting at 1 keeps a
    // leading slash from giving an empty prefix.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        struct stat st;
        if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0755) != 0) return false;
    }
    return true;
}

}  // namespace

RgbaImage DesktopIcon(int size) {
    const int k = kSupersample;
    const Canvas big = MoonWindowPicture(size, k, true);
    // The emblem's rim is drawn onto the key colour; the edge takes its
    // coverage from the round frame and its colour from samples well inside,
    // so no key colour bleeds into the soft edge.
    const float centre = size * k / 2.0f;
    // In samples: for size 16 the centre is 64, the icon ends at 60, half an icon pixel inside the
    // border, and colour is taken only within 58.
    const float outer = centre - 0.5f * k;
    const float inner = outer - 2.0f;
    RgbaImage image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum{};
            int covered = 0, coloured = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const float dx = x * k + i + 0.5f - centre, dy = y * k + j + 0.5f - centre;
                    const float distance = std::sqrt(dx * dx + dy * dy);
                    if (distance > outer) continue;
                    ++covered;
                    if (distance > inner) continue;
                    const Color v = big.At(x * k + i, y * k + j);
                    sum.r += v.r, sum.g += v.g, sum.b += v.b, ++coloured;
                }
            unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (covered == 0) continue;  // fully clear: transparent black
            // Dividing by the coloured samples, not by 64, keeps the edge from darkening; coverage
            // goes into alpha alone. A pixel touched only by the outermost ring has no colour
            // sample and falls back to gold.
            const Color mean = coloured ? Scale(sum, 1.0f / coloured) : ink::kGold;
            const int painted = covered;
            p[0] = Byte(mean.r), p[1] = Byte(mean.g), p[2] = Byte(mean.b);
            p[3] = Byte(255.0f * painted / (k * k));
        }
    return image;
}

std::vector<unsigned char> EncodePng(const RgbaImage& image) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(png, "IHDR", header);
    std::vector<unsigned char> raw;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const auto begin = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row);
        raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    return png;
}

bool WriteDesktopIcons(const std::string& directory) {
    for (int size : kDesktopIconSizes) {
        const std::string folder = directory + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!MakeDirectories(folder) || !WriteFile(folder + "/tsukimado.png", EncodePng(DesktopIcon(size)))) return false;
    }
    return true;
}

std::vector<unsigned char> EncodeBmp32(const RgbaImage& image) {
    constexpr std::uint32_t kHeaders = 14 + 40;
    const std::uint32_t pixels = static_cast<std::uint32_t>(image.width) * image.height * 4;
    std::vector<unsigned char> bmp = {'B', 'M'};
    PutLe(bmp, kHeaders + pixels, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, kHeaders, 4);
    PutLe(bmp, 40, 4);
    PutLe(bmp, static_cast<std::uint32_t>(image.width), 4);
    PutLe(bmp, static_cast<std::uint32_t>(image.height), 4);
    PutLe(bmp, 1, 2);   // planes
    PutLe(bmp, 32, 2);  // bits
    PutLe(bmp, 0, 4);   // BI_RGB
    PutLe(bmp, pixels, 4);
    PutLe(bmp, 3780, 4);
    PutLe(bmp, 3780, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            bmp.insert(bmp.end(), {p[2], p[1], p[0], p[3]});
        }
    return bmp;
}

bool WriteWindowIcons(const std::string& res_directory) {
    const std::string folder = res_directory + "/icons";
    if (!MakeDirectories(folder)) return false;
    for (int size : kWindowIconSizes) {
        const std::string file = folder + "/" + std::to_string(kWindowIconBase + size) + ".bmp";
        if (!WriteFile(file, EncodeBmp32(DesktopIcon(size)))) return false;
    }
    return true;
}

}  // namespace tsukimado::art
