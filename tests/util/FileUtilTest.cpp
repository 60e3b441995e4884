/*
 * Exercises the path, read, write, delete and cleanup functions of util/FileUtil.h against real
 * files on the running system. The string-only tests stand alone; the others use a fixture that
 * makes a new directory under /tmp before each test, builds names in it with Path and removes the
 * tree afterwards. They typically write through one function, read back through another and list
 * the directory with Entries, which also shows whether a temporary file stayed behind.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "util/FileUtil.h"

using namespace tsukimado;

namespace {

// A fresh directory per test, removed with its contents afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array, not
        // a pointer to a literal.
        char pattern[] = "/tmp/tsukimado-util-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // Set only once the directory exists. If mkdtemp fails, TearDown still runs, and
        // RemoveTree then gets an empty path, on which opendir and rmdir both fail without
        // touching anything.
        dir_ = pattern;
    }
    void TearDown() override { RemoveTree(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Empties the directory depth first, since rmdir takes only an empty one. Errors are ignored
    // and do not change the test result.
    static void RemoveTree(const std::string& path) {
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                std::string child = path + "/" + name;
                struct stat st;
                // lstat looks at the entry itself, so a symbolic link to a directory is unlinked
                // rather than entered. With stat the recursion would delete files outside the test
                // directory.
                if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    RemoveTree(child);
                } else {
                    ::unlink(child.c_str());
                }
            }
            ::closedir(d);
        }
        ::rmdir(path.c_str());
    }

    // Names come in the unspecified order of readdir, so a caller expecting several must sort them
    // first. A directory that cannot be opened gives an empty list, just like an empty one.
    static std::vector<std::string> Entries(const std::string& path) {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
        }
        return names;
    }

    std::string dir_;
};

using FileUtil = TempDir;

}  // namespace

// CleanPath edits the string in place. Outer whitespace and all quotes go, and a run of separators
// shrinks to one: /home//user///games becomes /home/user/games. The spaces just inside the quotes
// go too, and an empty path is accepted.
TEST(CleanPath, FoldsQuotesSpacesAndDoubledSeparators) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  \"/home//user///games/Score.dat\"  ", "/home/user/games/Score.dat"},
        {"\t/a/b\n", "/a/b"},
        {"\"  padded inside  \"", "padded inside"},
        // The quote between the separators breaks the run: the byte before
        // the second '/' is the dropped quote.
        {"/a/\"/b", "/a//b"},
        {"", ""},
        {"名前/ファイル", "名前/ファイル"},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        EXPECT_TRUE(CleanPath(path)) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(CleanPath, RejectsAnEmbeddedZeroByte) {
    // The explicit length of 8 keeps the bytes after the zero; without it the string would end
    // there and the test would pass a plain /tmp/a.
    std::string path("/tmp/a\0b", 8);
    EXPECT_FALSE(CleanPath(path));
    EXPECT_EQ(JoinPath("/tmp", std::string("x\0y", 3)), "");
    EXPECT_FALSE(WriteWholeFile(std::string("/tmp/x\0y", 8), "a", 1));
}

TEST(PathParts, SplitPathsAtTheLastSeparator) {
    EXPECT_EQ(JoinPath("/opt/tsukimado", "Data/Sound01.mp3"), "/opt/tsukimado/Data/Sound01.mp3");
    EXPECT_EQ(JoinPath("/opt/tsukimado", "/Score.dat"), "/opt/tsukimado/Score.dat");
    EXPECT_EQ(JoinPath("/opt/tsukimado/", "Score.dat"), "/opt/tsukimado/Score.dat");

    EXPECT_EQ(FileNamePart("/a/b/Score.dat"), "Score.dat");
    EXPECT_EQ(FileNamePart("Score.dat"), "Score.dat");
    EXPECT_EQ(FileNamePart("/a/b/"), "");
    EXPECT_EQ(FileNamePart(""), "");

    EXPECT_EQ(ExtensionPart("/a/b/Sound01.mp3"), ".mp3");
    EXPECT_EQ(ExtensionPart("/a/b/archive.tar.gz"), ".gz");
    // The dot in user.name lies before the last separator, so it starts no extension.
    EXPECT_EQ(ExtensionPart("/home/user.name/games/Score"), "");
    EXPECT_EQ(ExtensionPart("noext"), "");

    EXPECT_EQ(DirectoryPart("/a/b/Score.dat"), "/a/b");
    // The root keeps its separator, because an empty result means that the path has no directory
    // part, as for Score.dat.
    EXPECT_EQ(DirectoryPart("/tsukimado"), "/");
    EXPECT_EQ(DirectoryPart("Score.dat"), "");
}

TEST(ModulePath, IsTheRunningExecutable) {
    std::string path = ModuleFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(FileNamePart(path), "util_file_test");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ModuleDirectory(), DirectoryPart(path));

    EXPECT_EQ(ModuleFilePath("no-such-module.so"), "");
    EXPECT_EQ(ModuleDirectory("no-such-module.so"), "");
    // The C library is loaded in every process; find it by its file name.
    std::string libc = ModuleFilePath("libc.so.6");
    EXPECT_EQ(FileNamePart(libc), "libc.so.6");
}

// File names on Linux may hold quotes and spaces: each one names its own
// folder, and the file functions use it as given.
TEST_F(FileUtil, NamesWithQuotesAndSpacesAreUsedExactly) {
    // These names hold quotes, tabs, and leading, trailing or doubled spaces, so a function that
    // tidied its path would miss the folder made here or reach another one.
    for (const std::string folder : {"q\"x", " dir ", "\"quoted\"", "tab\tend\t", "a  b"}) {
        const std::string dir = Path(folder);
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0) << folder;
        const std::string file = JoinPath(dir, "Score.dat");
        EXPECT_EQ(file, dir + "/Score.dat") << folder;
        ASSERT_TRUE(WriteWholeFile(file, "abc", 3)) << folder;
        EXPECT_EQ(ReadTextFile(file), "abc") << folder;
        EXPECT_TRUE(FileExists(file)) << folder;
        EXPECT_EQ(LongPathName(dir), dir) << folder;
        std::uint8_t byte = 0;
        EXPECT_EQ(ReadFileRange(file, &byte, 1, 1), 1u) << folder;
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Score.dat"}) << folder;
        EXPECT_TRUE(DeleteFileAt(file)) << folder;
    }
    // Nothing was written into a folder the rewritten names would give.
    for (const char* rewritten : {"qx", "dir", "dir ", "quoted", "tab\tend", "a b"})
        EXPECT_FALSE(FileExists(Path(rewritten))) << rewritten;
}

// The executable's own path, from a folder whose name holds a quote and
// ends in a space: a copy of this test program reports where it runs.
TEST_F(FileUtil, TheExecutablesFolderIsReportedExactly) {
    // The test runs in two roles. With the variable set it is the child, which writes its own
    // module directory to the named file and returns. Without this early return each copy would
    // make and start another copy.
    if (const char* out = std::getenv("TSUKIMADO_REPORT_MODULE_DIRECTORY")) {
        ASSERT_TRUE(WriteTextFile(out, ModuleDirectory().c_str()));
        return;
    }
    const std::string folder = Path("in \"quotes\" ");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string copy = folder + "/util_file_test";
    auto self = ReadWholeFile(ModuleFilePath());
    ASSERT_TRUE(self);
    ASSERT_TRUE(WriteWholeFile(copy, self->data(), self->size()));
    // Written files get mode 0666, without execute permission, so the copy could not be started
    // otherwise.
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    const std::string report = Path("report.txt");
    // Single quotes make the shell take the double quotes and the trailing space literally; they
    // work because the temporary path holds no single quote. The filter keeps the child to this
    // one test.
    const std::string command = "TSUKIMADO_REPORT_MODULE_DIRECTORY='" + report + "' '" + copy +
                                "' --gtest_filter=FileUtil.TheExecutablesFolderIsReportedExactly"
                                " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadTextFile(report), folder);
}

TEST_F(FileUtil, LongPathNameNeedsAnExistingEntry) {
    EXPECT_EQ(LongPathName(dir_ + "/"), dir_);
    EXPECT_EQ(LongPathName(" " + dir_), "");  // a space is part of a name
    EXPECT_EQ(LongPathName(Path("missing")), "");
    EXPECT_EQ(LongPathName(""), "");
}

TEST_F(FileUtil, ReadsBackWhatWasWritten) {
    std::string path = Path("bytes.bin");
    const unsigned char data[] = {0, 1, 2, 0xFF, 0x0D, 0x0A, 0};
    ASSERT_TRUE(WriteWholeFile(path, data, sizeof data));
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::vector<std::uint8_t>(data, data + sizeof data));

    // A second write replaces the content, shorter or not.
    ASSERT_TRUE(WriteWholeFile(path, data, 2));
    EXPECT_EQ(ReadWholeFile(path)->size(), 2u);
}

TEST_F(FileUtil, EmptyMissingAndDirectoryReadsAreToldApart) {
    // A null pointer is accepted with size 0; FailedWritesLeaveNothingBehind expects it to be
    // refused with size 1.
    ASSERT_TRUE(WriteWholeFile(Path("empty"), nullptr, 0));
    auto empty = ReadWholeFile(Path("empty"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(ReadWholeFile(Path("missing")).has_value());
    // Neither a FIFO without a writer nor an endless device holds the reader.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
    EXPECT_FALSE(ReadWholeFile(Path("fifo")).has_value());
    char buffer[4];
    EXPECT_EQ(ReadFileRange(Path("fifo"), buffer, 0, sizeof buffer), 0u);
    EXPECT_FALSE(ReadWholeFile("/dev/zero").has_value());
    EXPECT_FALSE(ReadWholeFile(dir_).has_value());
    // A missing file and a directory both read as empty text, so a caller who must notice the
    // failure needs ReadWholeFile.
    EXPECT_EQ(ReadTextFile(Path("missing")), "");
    EXPECT_EQ(ReadTextFile(dir_), "");
}

TEST_F(FileUtil, ReadFileRangeStopsAtTheEnd) {
    const char text[] = "0123456789";
    ASSERT_TRUE(WriteWholeFile(Path("ten"), text, 10));
    char buffer[16];

    std::memset(buffer, '#', sizeof buffer);
    // The arguments are offset, then count: 3 and 4 fetch 3456. The fifth buffer byte is still the
    // filler, so nothing was written past the returned count.
    EXPECT_EQ(ReadFileRange(Path("ten"), buffer, 3, 4), 4u);
    EXPECT_EQ(std::string(buffer, 5), "3456#");

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ReadFileRange(Path("ten"), buffer, 7, 16), 3u);
    EXPECT_EQ(std::string(buffer, 4), "789#");

    EXPECT_EQ(ReadFileRange(Path("ten"), buffer, 9, 16), 1u);
    EXPECT_EQ(ReadFileRange(Path("ten"), buffer, 10, 16), 0u);
    // The largest 64-bit offset: a plain offset + count would wrap around to 15 and give a small,
    // false end.
    EXPECT_EQ(ReadFileRange(Path("ten"), buffer, ~0ull, 16), 0u);
    EXPECT_EQ(ReadFileRange(Path("missing"), buffer, 0, 16), 0u);
    EXPECT_EQ(ReadFileRange(dir_, buffer, 0, 16), 0u);

    ASSERT_TRUE(WriteWholeFile(Path("empty"), "", 0));
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ReadFileRange(Path("empty"), buffer, 0, 16), 0u);
    EXPECT_EQ(std::string(buffer, 16), std::string(16, '#'));
}

TEST_F(FileUtil, TextFilesUseCarriageReturnLineFeed) {
    ASSERT_TRUE(WriteTextFile(Path("startup.ini"), "NoWelcome"));
    auto bytes = ReadWholeFile(Path("startup.ini"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "NoWelcome");

    // Carriage returns in the input are dropped and each line feed is written as a pair, so the
    // existing pair is not doubled and the lone one at the end vanishes. Reading drops the
    // carriage returns again.
    ASSERT_TRUE(WriteTextFile(Path("lines"), "a\nb\r\nc\r"));
    bytes = ReadWholeFile(Path("lines"));
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "a\r\nb\r\nc");
    EXPECT_EQ(ReadTextFile(Path("lines")), "a\nb\nc");

    EXPECT_FALSE(WriteTextFile(Path("null"), nullptr));
    EXPECT_FALSE(FileExists(Path("null")));
}

TEST_F(FileUtil, WrittenFilesAreOpenToEveryUser) {
    // This mask would cut a requested 0666 down to 0600. It applies to the whole process, so it is
    // put back before an ASSERT can leave the test early.
    mode_t old = ::umask(077);
    bool written = WriteWholeFile(Path("shared"), "x", 1);
    ::umask(old);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(::stat(Path("shared").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
}

TEST_F(FileUtil, WriteReplacesAPlantedLinkInsteadOfFollowingIt) {
    std::string victim = Path("victim");
    ASSERT_TRUE(WriteWholeFile(victim, "keep", 4));
    ASSERT_EQ(::symlink(victim.c_str(), Path("Score.dat").c_str()), 0);

    ASSERT_TRUE(WriteWholeFile(Path("Score.dat"), "new", 3));
    struct stat st;
    // lstat reports on the name itself; stat would follow a surviving link and find the regular
    // victim behind it.
    ASSERT_EQ(::lstat(Path("Score.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadTextFile(victim), "keep");
    EXPECT_EQ(ReadTextFile(Path("Score.dat")), "new");
}

// What a saved file (Score.dat, startup.ini) may be: only a regular file
// with one name is read; a link, a second name, a FIFO or a directory reads
// as empty, whatever it points to.
TEST_F(FileUtil, SavedFilesAreReadOnlyAsThemselves) {
    const std::string secret = Path("secret");
    ASSERT_TRUE(WriteWholeFile(secret, "KEY", 3));
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(secret.c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(::symlink("missing", Path("dangling").c_str()), 0);
    // A hard link makes second-name a regular file by type; only the link count, now 2, tells it
    // from a file of its own.
    ASSERT_EQ(::link(secret.c_str(), Path("second-name").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
    ASSERT_EQ(::mkdir(Path("dir").c_str(), 0777), 0);
    const std::string own("No\r\nWel\rcome\0after", 18);
    ASSERT_TRUE(WriteWholeFile(Path("own"), own.data(), own.size()));

    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"own", "No\nWelcome"}, {"link", ""},  {"dangling", ""}, {"second-name", ""},
        {"fifo", ""},           {"dir", ""},   {"missing", ""},
    };
    for (const Case& c : cases) {
        char buffer[32] = {};
        const std::size_t got = ReadSavedFileRange(Path(c.name), buffer, 0, sizeof buffer);
        // The range read returns the raw 18 bytes, zero included, while the text read below drops
        // the carriage returns and ends at the zero. A rejected file gives 0 bytes.
        EXPECT_EQ(got, c.text.empty() ? 0u : own.size()) << c.name;
        EXPECT_EQ(ReadSavedTextPrefix(Path(c.name), 1 << 20), c.text) << c.name;
    }
    // The general readers still follow links (the executable is one).
    EXPECT_EQ(ReadTextFile(Path("link")), "KEY");
}

TEST_F(FileUtil, SavedTextStopsAtItsLimitAndAtAZeroByte) {
    const std::size_t piece = 64 * 1024;
    std::string bytes(3 * piece, 'a');
    bytes[piece - 1] = '\r';      // dropped at the end of a piece
    bytes[2 * piece + 5] = '\0';  // the end of the text
    ASSERT_TRUE(WriteWholeFile(Path("long"), bytes.data(), bytes.size()));
    // The zero lies at index 131077. One carriage return before it is dropped, which leaves 131076
    // letters, or 2 * piece + 4.
    EXPECT_EQ(ReadSavedTextPrefix(Path("long"), 1 << 20), std::string(2 * piece + 4, 'a'));
    // The limit counts bytes of the file, not of the resulting text: 65539 are taken, one of them
    // is the carriage return, and 65538 remain.
    EXPECT_EQ(ReadSavedTextPrefix(Path("long"), piece + 3), std::string(piece + 2, 'a'));
    EXPECT_EQ(ReadSavedTextPrefix(Path("long"), 0), "");
}

// Crashed writers leave their new files behind; the next write in the
// directory removes those, but never one that a live writer holds, nor a
// link or anything else that merely looks like one.
TEST_F(FileUtil, TheNextWriteRemovesDeadWritersLeftovers) {
    for (const char* name : {".tsukimado-0000000000000001.tmp", ".tsukimado-00000000000000ff.tmp"}) {
        // Written under a plain name and then renamed, so the leftover appears with no process
        // holding it. The listing is checked only after the write of Score.dat, whichever write
        // cleared it.
        ASSERT_TRUE(WriteWholeFile(Path("scratch"), "half", 4));
        ASSERT_EQ(::rename(Path("scratch").c_str(), Path(name).c_str()), 0);
    }
    const std::string live = Path(".tsukimado-0000000000000002.tmp");
    const int liveFd = ::open(live.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(liveFd, 0);
    // The lock marks the writer as alive. flock belongs to the open file, not to the process, so
    // an attempt through another descriptor conflicts even within this program.
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
    ASSERT_TRUE(WriteWholeFile(Path("target"), "t", 1));
    ASSERT_EQ(::symlink(Path("target").c_str(), Path(".tsukimado-0000000000000003.tmp").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(Path("keep.tmp"), "k", 1));

    ASSERT_TRUE(WriteWholeFile(Path("Score.dat"), "s", 1));
    std::vector<std::string> names = Entries(dir_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tsukimado-0000000000000002.tmp",
                                               ".tsukimado-0000000000000003.tmp", "Score.dat",
                                               "keep.tmp", "target"}));
    ::close(liveFd);
    // Closing the descriptor released the lock, so the same file now counts as abandoned.
    RemoveLeftoverTemporaries(dir_);
    EXPECT_FALSE(FileExists(live));
    EXPECT_EQ(ReadTextFile(Path("target")), "t");
}

// A cleaner running all the while never takes a writer's file from under it.
TEST_F(FileUtil, CleaningBesideLiveWritersLosesNoWrite) {
    std::atomic<bool> done{false};
    std::thread cleaner([&] {
        while (!done.load()) RemoveLeftoverTemporaries(dir_);
    });
    const std::vector<char> bytes(256 * 1024, 'x');
    // Failures are counted and checked after the join: leaving the test earlier would destroy a
    // thread object still joinable, which terminates the program.
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
        if (!WriteWholeFile(Path("f" + std::to_string(i % 4)), bytes.data(), bytes.size())) ++failed;
    }
    // Must precede the join, or the cleaner would never stop.
    done.store(true);
    cleaner.join();
    EXPECT_EQ(failed, 0);
    // Only f0 to f3 remain, so no temporary file outlived its write.
    EXPECT_EQ(Entries(dir_).size(), 4u);
}

TEST_F(FileUtil, FailedWritesLeaveNothingBehind) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0777), 0);
    // A directory where the file should be stays a directory.
    EXPECT_FALSE(WriteWholeFile(Path("sub"), "x", 1));
    EXPECT_FALSE(WriteWholeFile(Path("no/such/dir/file"), "x", 1));
    EXPECT_FALSE(WriteWholeFile(Path("sub/"), "x", 1));
    EXPECT_FALSE(WriteWholeFile("", "x", 1));
    EXPECT_FALSE(WriteWholeFile(Path("f"), nullptr, 1));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"sub"});
    EXPECT_TRUE(Entries(Path("sub")).empty());
}

TEST_F(FileUtil, RelativePathsWriteIntoTheWorkingDirectory) {
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    // Without a directory part the file belongs in the current directory. That directory is shared
    // by the whole process, so the result is kept and checked only after changing back.
    bool written = WriteWholeFile("relative.bin", "abc", 3);
    ASSERT_EQ(::chdir(old), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadTextFile(Path("relative.bin")), "abc");
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"relative.bin"});
}

TEST_F(FileUtil, ExistsAndDelete) {
    EXPECT_FALSE(FileExists(Path("f")));
    EXPECT_FALSE(DeleteFileAt(Path("f")));
    ASSERT_TRUE(WriteWholeFile(Path("f"), "x", 1));
    EXPECT_FALSE(FileExists("\"" + Path("f") + "\""));  // quotes are part of a name
    EXPECT_TRUE(FileExists(dir_));
    EXPECT_TRUE(DeleteFileAt(Path("f")));
    EXPECT_FALSE(FileExists(Path("f")));
    EXPECT_FALSE(DeleteFileAt(dir_));
    EXPECT_FALSE(FileExists(""));
}
