// The executable's version block, placed in its own ELF section so that
// LoadVersionBlock finds it in the file. Linked into the program as an
// object, never from an archive, so that the linker cannot leave it out.
#include <array>

#include "util/VersionFormat.h"

namespace tsukimado {
namespace {

// Language 0x0411 (Japanese), code page 0x04B0 (Unicode), little-endian.
constexpr char kTranslation[] = {0x11, 0x04, static_cast<char>(0xB0), 0x04};

constexpr VersionEntry kEntries[] = {
    {"\\VarFileInfo\\Translation", std::string_view(kTranslation, sizeof kTranslation)},
    {"\\StringFileInfo\\041104B0\\FileVersion", "10, 0, 0, 1"},
    {"\\StringFileInfo\\041104B0\\ProductVersion", "10, 0, 0, 1"},
    {"\\StringFileInfo\\041104B0\\ProductName", "月窓"},
    {"\\StringFileInfo\\041104B0\\FileDescription", "月窓"},
    // The same table under the code page readers fall back to.
    {"\\StringFileInfo\\041104E4\\FileVersion", "10, 0, 0, 1"},
    {"\\StringFileInfo\\041104E4\\ProductVersion", "10, 0, 0, 1"},
    {"\\StringFileInfo\\041104E4\\ProductName", "月窓"},
    {"\\StringFileInfo\\041104E4\\FileDescription", "月窓"},
};

constexpr std::size_t kSize = VersionBlockSize(kEntries);

constexpr std::array<unsigned char, kSize> Build() {
    std::array<unsigned char, kSize> bytes{};
    WriteVersionBlock(kEntries, bytes.data());
    return bytes;
}

__attribute__((section(".tsukimado_version"), used))
const std::array<unsigned char, kSize> kVersionBlock = Build();

}  // namespace
}  // namespace tsukimado
