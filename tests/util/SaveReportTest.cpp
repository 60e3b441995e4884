// The standard-error line of a save that failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "util/SaveReport.h"

namespace tsukimado {
namespace {

// A log writing into memory.
class MemoryLog : public ::testing::Test {
protected:
    // open_memstream updates buffer_ and size_ only when the stream is flushed or closed, which is
    // why Text flushes before it reads them.
    void SetUp() override {
        out_ = ::open_memstream(&buffer_, &size_);
        ASSERT_NE(out_, nullptr);
    }
    void TearDown() override {
        // The stream has to be closed first, since it may still write to or move the buffer;
        // freeing that is then left to the caller.
        std::fclose(out_);
        std::free(buffer_);
    }
    std::string Text() {
        std::fflush(out_);
        return std::string(buffer_, size_);
    }
    std::FILE* out_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

// Reports are told apart by path alone: a second failure of Score.dat returns false and prints
// nothing, even with a different reason.
TEST_F(MemoryLog, OneLinePerFileNamingItAndTheReason) {
    SaveFailureLog log(out_);
    EXPECT_TRUE(log.Report("/home/u/.local/share/tsukimado/Score.dat", "Permission denied"));
    EXPECT_FALSE(log.Report("/home/u/.local/share/tsukimado/Score.dat", "No space left on device"));
    EXPECT_TRUE(log.Report("/home/u/.config/tsukimado/startup.ini", "Read-only file system"));
    EXPECT_EQ(Text(),
              "tsukimado: cannot save /home/u/.local/share/tsukimado/Score.dat: Permission denied\n"
              "tsukimado: cannot save /home/u/.config/tsukimado/startup.ini: Read-only file system\n");
}

// Eight threads make 800 calls for one path, and a single line may come out.
TEST_F(MemoryLog, WritersTogetherStillReportOnce) {
    SaveFailureLog log(out_);
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&log] {
            for (int k = 0; k < 100; ++k) log.Report("/d/Score.dat", "Permission denied");
        });
    // All writers must have finished before Text reads the stream's buffer.
    for (auto& w : writers) w.join();
    EXPECT_EQ(Text(), "tsukimado: cannot save /d/Score.dat: Permission denied\n");
}

TEST_F(MemoryLog, TheActionNamesWhatFailed) {
    SaveFailureLog log(out_, "load sound");
    EXPECT_TRUE(log.Report("/usr/share/tsukimado/Data/Sound03.mp3", "the file is empty"));
    EXPECT_EQ(Text(), "tsukimado: cannot load sound /usr/share/tsukimado/Data/Sound03.mp3: the file is empty\n");
}

TEST(ReportOnce, EachTextOnceARun) {
    ::testing::internal::CaptureStderr();
    ReportOnce("a copy into an image failed: std::bad_alloc");
    ReportOnce("a copy into an image failed: std::bad_alloc");
    ReportOnce("a copy into an image failed: other");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: a copy into an image failed: std::bad_alloc\n"
              "tsukimado: a copy into an image failed: other\n");
}

TEST(SystemErrorText, IsTheSystemsWording) {
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    // An unknown error number must still give some text for the line.
    EXPECT_FALSE(SystemErrorText(99999).empty());
}

}  // namespace
}  // namespace tsukimado
