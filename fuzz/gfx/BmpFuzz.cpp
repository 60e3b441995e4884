// Bitmap readers on outside bytes: a .bmp file through LoadBitmapFile (via a
// temporary file) and the same bytes, less the file header, as a packed DIB.
// Malformed input must give 0 and never touch memory out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/DibImage.h"

namespace {

const std::string& TempPath() {
    static const std::string path = [] {
        char name[] = "/tmp/bmp_fuzz_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return path;
}

// Exercises a loaded image: the key walk, a masked paste and a stretch.
void Use(tsukimado::DibImage& img) {
    if (!img.IsValid() || img.GetWidth() > 256 || img.GetHeight() > 256) return;
    img.SetColorKey(0xFF00FF);
    tsukimado::DibImage target(24, 64, 64, -1);
    target.PasteImage(&img, 3, 3, 0, 0, 0, 0, tsukimado::SRCCOPY);
    target.PasteImageStretched(&img, 0, 0, 17, 9, 0, 0, 0, 0, tsukimado::SRCCOPY);
    (void)img.ToBmpImage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen(TempPath().c_str(), "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
        tsukimado::DibImage img;
        img.LoadBitmapFile(TempPath(), -1);
        Use(img);
    }
    if (size > 14) {
        // An exact-size copy so that any read past the block is caught.
        std::uint8_t* dib = new std::uint8_t[size - 14];
        std::copy(data + 14, data + size, dib);
        tsukimado::DibImage img;
        img.CreateFromPackedDib(dib, size - 14, 0x0000FF);
        Use(img);
        delete[] dib;
    }
    return 0;
}
