// What reading startup.ini costs the window thread, which reads it while the
// welcome dialog opens: the program's own nine bytes, and the worst a file
// can do now, a first mebibyte without the word or a zero byte, in front of
// 64 GiB (sparse) that are never read. The goal: well within a frame (16 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/StartupSettings.h"

using namespace tsukimado;

namespace {

std::string MakeFile(const std::string& name, const std::string& head, off_t size) {
    const std::string path = "/tmp/tsukimado-startup-bench-" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
        ::ftruncate(fd, size) != 0)
        std::perror(path.c_str());
    ::close(fd);
    return path;
}

void BM_ProgramsOwnFile(benchmark::State& state) {
    const std::string path = MakeFile("own", "NoWelcome", 9);
    for (auto _ : state) benchmark::DoNotOptimize(StartupSaysNoWelcome(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_ProgramsOwnFile)->Unit(benchmark::kMicrosecond);

void BM_HugeFileWithoutTheWord(benchmark::State& state) {
    const std::string path = MakeFile("huge", std::string(kStartupSearchBytes, 'x'), off_t{64} << 30);
    for (auto _ : state) benchmark::DoNotOptimize(StartupSaysNoWelcome(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_HugeFileWithoutTheWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
