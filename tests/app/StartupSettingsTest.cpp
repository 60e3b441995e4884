// startup.ini and the welcome text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/StartupSettings.h"
#include "app/WelcomeText.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

class StartupFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = StartupFilePath(dir);
    }
    void TearDown() override {
        // Some tests leave a directory at this path instead of a file, so both kinds are removed.
        // The outer directory must be empty before it can go.
        std::remove(path.c_str());
        rmdir(path.c_str());
        rmdir(dir.c_str());
    }
    // Binary mode writes carriage returns and zero bytes just as given. The stream closes at the
    // end of the statement, so the file is complete for the next read.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string dir, path;
};

TEST_F(StartupFile, PathIsBesideTheGivenDirectory) {
    EXPECT_EQ(path, dir + "/startup.ini");
    // An empty directory gives an empty path, and an empty path reads as a file without the word.
    EXPECT_EQ(StartupFilePath(""), "");
    EXPECT_FALSE(StartupSaysNoWelcome(""));
}

TEST_F(StartupFile, NoWelcomeAnywhereInTheText) {
    struct Case {
        // A std::string, because some rows hold zero bytes. Those rows give their length, as a
        // literal alone would be cut at the first zero: 2 bytes, the 9 of the word and a zero make
        // 12.
        std::string bytes;
        bool found;
    } cases[] = {
        {"NoWelcome", true},
        {"[Startup]\r\nshow=yes NoWelcome please\r\n", true},
        {"", false},
        {"nowelcome", false},
        {"No Welcome", false},
        {std::string("\xff\x01NoWelcome\0", 12), true},  // bytes around it
        // Read as text: carriage returns dropped, the text ends at a zero byte.
        {"No\rWelcome\r\n", true},
        {"No\r\nWelcome", false},
        {std::string("\0\xff\x01NoWelcome\0", 13), false},
        {std::string("NoWel\0come", 10), false},
        {std::string(5000, '\0'), false},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(StartupSaysNoWelcome(path), c.found) << c.bytes;
    }
}

TEST_F(StartupFile, LargeFilesAreSearchedAcrossTheirReadsWithinTheirFirstMebibyte) {
    // The word straddles the 64 KiB read boundary, then ends the searched
    // prefix, then lies just past it, at the end of 3 MiB.
    std::string bytes(64 * 1024 - 4, 'x');
    // "NoWe" falls before the boundary and "lcome" after it, so a search that looked at each read
    // alone would miss the word.
    Write(bytes + "NoWelcome");
    EXPECT_TRUE(StartupSaysNoWelcome(path));
    // The word is 9 bytes long and ends exactly with the last byte searched.
    Write(std::string(kStartupSearchBytes - 9, 'y') + "NoWelcome");
    EXPECT_TRUE(StartupSaysNoWelcome(path));
    // One byte further on, the final "e" lies outside the prefix and the word no longer counts.
    Write(std::string(kStartupSearchBytes - 8, 'y') + "NoWelcome");
    EXPECT_FALSE(StartupSaysNoWelcome(path));
    Write(std::string(3 * 1024 * 1024, 'y') + "NoWelcome");
    EXPECT_FALSE(StartupSaysNoWelcome(path));
    // Carriage returns count towards the prefix though the text drops them.
    Write(std::string(kStartupSearchBytes - 9, '\r') + "NoWelcome");
    EXPECT_TRUE(StartupSaysNoWelcome(path));
}

// A 64-GiB sparse file used to hold the window thread for half a minute:
// only its first mebibyte is looked at.
TEST_F(StartupFile, AHugeSparseFileIsNotReadToItsEnd) {
    Write(std::string(4096, 'z'));
    // Opened without truncation, so the bytes just written stay at the front.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift, since 64 << 30 does not fit an int.
    const off_t huge = off_t{64} << 30;
    // Writing the last 9 bytes makes the file exactly 64 GiB long; the gap before them is a hole
    // that takes no disk space.
    ASSERT_EQ(::pwrite(fd, "NoWelcome", 9, huge - 9), 9);
    ::close(fd);
    EXPECT_FALSE(StartupSaysNoWelcome(path));
}

// startup.ini may lie in a folder others can write: a planted link is not
// followed (what it points to stays unread), nor is a second name.
TEST_F(StartupFile, ALinkOrASecondNameCountsAsAbsent) {
    const std::string target = dir + "/elsewhere";
    std::ofstream(target) << "NoWelcome";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    EXPECT_FALSE(StartupSaysNoWelcome(path));
    // Removes the link itself; the target stays for the hard link that follows.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::link(target.c_str(), path.c_str()), 0);
    EXPECT_FALSE(StartupSaysNoWelcome(path));
    // Ticking the box then replaces the name with a file of its own.
    SaveNoWelcome(path, true);
    EXPECT_TRUE(StartupSaysNoWelcome(path));
    // The old contents show that the new file took over the name and was not written through to
    // the shared one.
    EXPECT_EQ(ReadTextFile(target), "NoWelcome");
    // TearDown does not know this file, and rmdir would fail with it there.
    std::remove(target.c_str());
}

TEST_F(StartupFile, MissingOrUnreadableCountsAsAbsent) {
    EXPECT_FALSE(StartupSaysNoWelcome(path));
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // a directory where the file should be
    EXPECT_FALSE(StartupSaysNoWelcome(path));
}

TEST_F(StartupFile, TickingWritesAndClearingDeletes) {
    // The file is replaced as a whole: words other than the settings are not kept.
    Write("other words");
    SaveNoWelcome(path, true);
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "NoWelcome");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The full mode is expected even though a usual umask of 022 would leave 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    SaveNoWelcome(path, false);
    EXPECT_FALSE(FileExists(path));
    SaveNoWelcome(path, false);  // nothing to delete: silent
    EXPECT_FALSE(FileExists(path));
}

TEST_F(StartupFile, TheWordsAreReadAndKeptApart) {
    const std::optional<std::string> none;
    struct Case {
        std::optional<std::string> before;  // none: no file
        const char* word;
        bool on;
        std::optional<std::string> after;  // none: deleted
    } cases[] = {
        // Each word read among other bytes, alone or with the other.
        {none, kNoSound, true, "NoSound"},
        {none, kNoSound, false, none},
        {"NoWelcome", kNoSound, true, "NoWelcome\nNoSound"},
        {"NoWelcome", kNoSound, false, "NoWelcome"},
        {"NoSound", kNoWelcome, true, "NoWelcome\nNoSound"},
        {"NoSound", kNoWelcome, false, "NoSound"},
        {"NoWelcome\nNoSound", kNoSound, false, "NoWelcome"},
        {"NoWelcome\nNoSound", kNoWelcome, false, "NoSound"},
        {"NoWelcome\nNoSound", kNoWelcome, true, "NoWelcome\nNoSound"},
        {"[x]\r\nNoSoundNoWelcome;", kNoWelcome, false, "NoSound"},
        // (The text ends at a zero byte: see NoWelcomeAnywhereInTheText.)
        {std::string("\xffNoSound\x01", 9), kNoWelcome, true, "NoWelcome\nNoSound"},
        {"a NoWelcome b", kNoSound, true, "NoWelcome\nNoSound"},
        {"a NoWelcome b", kNoSound, false, "NoWelcome"},
        {"neither here", kNoSound, false, none},
        {"nosound NoSounds", kNoWelcome, false, "NoSound"},  // the word anywhere, as NoWelcome
        // The pace's word beside the other two, written after them.
        {none, kFastPace, true, "FastPace"},
        {"FastPace", kFastPace, false, none},
        {"NoSound", kFastPace, true, "NoSound\nFastPace"},
        {"FastPace\nNoWelcome", kNoSound, true, "NoWelcome\nNoSound\nFastPace"},
        {"NoWelcome\nNoSound\nFastPace", kFastPace, false, "NoWelcome\nNoSound"},
        {"NoWelcome\nNoSound\nFastPace", kNoWelcome, false, "NoSound\nFastPace"},
        {"xFastPacey", kNoSound, false, "FastPace"},
    };
    auto holds = [](const std::string& text, const char* word) { return text.find(word) != std::string::npos; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or("(none)") + std::string(" / ") + c.word + (c.on ? " on" : " off"));
        std::remove(path.c_str());
        if (c.before) Write(*c.before);
        if (c.before) {
            EXPECT_EQ(StartupSaysNoWelcome(path), holds(*c.before, kNoWelcome));
            EXPECT_EQ(StartupSaysNoSound(path), holds(*c.before, kNoSound));
            EXPECT_EQ(StartupSaysFastPace(path), holds(*c.before, kFastPace));
        }
        if (std::string_view(c.word) == kNoSound) SaveNoSound(path, c.on);
        else if (std::string_view(c.word) == kNoWelcome) SaveNoWelcome(path, c.on);
        else SaveStartupWord(path, c.word, c.on);
        const auto bytes = ReadWholeFile(path);
        ASSERT_EQ(bytes.has_value(), c.after.has_value());
        if (!c.after) continue;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.after);
        EXPECT_EQ(StartupSaysNoWelcome(path), holds(*c.after, kNoWelcome));
        EXPECT_EQ(StartupSaysNoSound(path), holds(*c.after, kNoSound));
        EXPECT_EQ(StartupSaysFastPace(path), holds(*c.after, kFastPace));
    }
}

TEST_F(StartupFile, APerUserSettingIsWrittenWithItsMode) {
    // The third argument sets the mode; the calls without it get 0666.
    SaveNoWelcome(path, true, 0644);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(StartupSaysNoWelcome(path));
}

TEST_F(StartupFile, AnUnwritableDirectoryLosesTheSettingWithOneLine) {
    // Neither parent directory exists, so creating the file fails.
    const std::string nowhere = StartupFilePath(dir + "/missing/deeper");
    ::testing::internal::CaptureStderr();
    SaveNoWelcome(nowhere, true);
    // There is nothing to delete here, so this call adds no line; the third call fails like the
    // first and is not reported again.
    SaveNoWelcome(nowhere, false);
    SaveNoWelcome(nowhere, true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: cannot save " + nowhere + ": No such file or directory\n");
    EXPECT_FALSE(FileExists(nowhere));
    EXPECT_FALSE(StartupSaysNoWelcome(nowhere));
}

TEST_F(StartupFile, ClearingWhatCannotBeDeletedPrintsItsLine) {
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // a directory where the file should be
    ::testing::internal::CaptureStderr();
    // Linux refuses to unlink a directory with EISDIR, which gives the text expected below.
    SaveNoWelcome(path, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: cannot save " + path + ": Is a directory\n");
}

TEST_F(StartupFile, ClearingWithoutAFileIsSilent) {
    ::testing::internal::CaptureStderr();
    SaveNoWelcome(path, false);
    // A file that is already missing is the wanted result, not a failure.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Gives an empty string when the converter is not available or a character has no code in CP932,
// so the caller has one result to test.
std::string ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Large enough for any text: a character takes at least 1 byte in UTF-8 and at most 2 in
    // CP932.
    std::string out(utf8.size() * 2, '\0');
    // iconv takes a non-const pointer for its input but does not write through it.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return {};
    // outLeft is the unused rest of the buffer. One 3-byte kana gets 6 bytes, uses 2 and leaves 4,
    // so the string is cut to 2.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(WelcomeText, AboutEightHundredEightyShiftJisBytesInParagraphs) {
    const std::string text = kWelcomeText;
    const std::string sjis = ToCp932(text);
    ASSERT_FALSE(sjis.empty()) << "every character has a Shift-JIS code";
    // Accepts 861 to 901 bytes. The size is converted to double so that a shorter text gives a
    // negative difference and not a wrapped one.
    EXPECT_NEAR(static_cast<double>(sjis.size()), 881.0, 20.0);
    EXPECT_EQ(text.front(), '\n');
    EXPECT_NE(text.find("\n\n"), std::string::npos);
    for (const char* topic : {"おいちょかぶ", "きんご", "指込", "点数", "？", "アイコン", "バージョン情報", "ホームページ"})
        EXPECT_NE(text.find(topic), std::string::npos) << topic;
}

}  // namespace
}  // namespace tsukimado
