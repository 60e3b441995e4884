// startup.ini from the fuzzer, compared with what reading it as text means:
// the first mebibyte of the file, carriage returns dropped, up to a zero
// byte. An input whose first byte is 0xFF first pads the file with up to
// 2 MiB of one byte (its next four bytes give the length and the byte), so
// that words at the 64-KiB piece boundaries and at the end of the searched
// prefix are in reach.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "app/StartupSettings.h"

using namespace tsukimado;
using tsukimado::fuzz::Check;

namespace {

std::string g_path;

// The text of the file as the model reads it.
std::string Text(const std::string& bytes) {
    std::string text = bytes.substr(0, std::min(bytes.size(), kStartupSearchBytes));
    text = text.substr(0, text.find('\0'));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = std::string(base) + "/tsukimado-startup-fuzz-" + std::to_string(::getpid()) + ".ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (size >= 5 && data[0] == 0xFF) {
        const std::size_t pad = (std::size_t{data[1]} | std::size_t{data[2]} << 8 | std::size_t{data[3]} << 16) %
                                (2 * kStartupSearchBytes);
        bytes.assign(pad, static_cast<char>(data[4]));
        bytes.append(reinterpret_cast<const char*>(data + 5), size - 5);
    } else {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    const std::string text = Text(bytes);
    Check(StartupSaysNoWelcome(g_path) == (text.find(kNoWelcome) != std::string::npos));
    Check(StartupSaysNoSound(g_path) == (text.find("NoSound") != std::string::npos));
    return 0;
}
