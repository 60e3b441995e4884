#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "score/ScoreFile.h"
#include "util/Clock.h"
#include "util/FileLock.h"
#include "util/FileUtil.h"

using namespace tsukimado;

namespace {

// The virtual clock stands at this time, so an inserted record can be compared whole, stamp
// included.
constexpr std::time_t kNow = 1781481600;

// Tables built from (first, second) pairs, each record stamped in order.
ScoreTable MakeTable(std::initializer_list<std::pair<int, int>> pairs) {
    ScoreTable table;
    int i = 0;
    for (auto [first, second] : pairs) {
        // The stamps start at 1000 because a time of 0 marks an empty record. They differ from one
        // another so that two records with the same score can still be told apart after a shift.
        table.records[static_cast<std::size_t>(i)] = ScoreRecord{1000 + i, first, second};
        ++i;
    }
    return table;
}

// Fills all 1000 places with scores that fall by one: FullTable(100) runs from 1099 at index 0
// down to 100 at index 999.
ScoreTable FullTable(int lowest) {
    ScoreTable table;
    for (int i = 0; i < kScoreRecordsPerTable; ++i) {
        table.records[static_cast<std::size_t>(i)] =
            ScoreRecord{1000 + i, lowest + kScoreRecordsPerTable - 1 - i, 0};
    }
    return table;
}

// Cuts the numbers of the whole table down to the first few, so that they can be compared with a
// short list.
std::vector<int> Ranks(const ScoreTable& table, int count) {
    auto all = RankNumbers(table);
    return std::vector<int>(all.begin(), all.begin() + count);
}

// The current clock is handed over as a pointer to a member of this fixture, so TearDown has to
// withdraw it before the fixture is destroyed.
class ScoreClock : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentClock(&clock_); }
    void TearDown() override { SetCurrentClock(nullptr); }
    VirtualClock clock_{LocalDate{2026, 6, 15}, kNow};
};

// Adds a fresh folder to the clock. The base class is set up first and torn down last, so the
// clock is there for as long as the folder is.
class ScoreDir : public ScoreClock {
protected:
    void SetUp() override {
        ScoreClock::SetUp();
        char pattern[] = "/tmp/tsukimado-score-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Score.dat";
    }
    void TearDown() override {
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                std::string child = dir_ + "/" + name;
                // unlink fails on a folder, and rmdir then takes it if it is empty. This goes one
                // level deep, so a test that leaves files in a subfolder has to delete them
                // itself.
                if (::unlink(child.c_str()) != 0) ::rmdir(child.c_str());
            }
            ::closedir(d);
        }
        ::rmdir(dir_.c_str());
        ScoreClock::TearDown();
    }
    // An absent file and an empty one both come back as no bytes; a test that has to tell them
    // apart needs stat.
    std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(path_).value_or(std::vector<std::uint8_t>{}); }
    void WriteFile(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(WriteWholeFile(path_, bytes.data(), bytes.size()));
    }

    std::string dir_;
    std::string path_;
};

}  // namespace

TEST(ScoreImage, IsTheLittleEndianFileLayout) {
    std::vector<std::uint8_t> bytes(kScoreFileBytes);
    // Neighbouring bytes differ, and since 7 is odd the pattern repeats only after 256 bytes. A
    // field read from a shifted place or in the wrong byte order would thus show a wrong value.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ScoreImage image = ScoreImage::FromBytes(bytes);

    const ScoreRecord& kingo0 = image.Table(2)->records[0];
    // Puts the value together by hand, lowest byte first, so that the check does not rest on
    // ScoreImage's own conversion. The top byte is made unsigned before the shift, since it can
    // reach the sign bit.
    auto at = [&](std::size_t o) {
        return static_cast<std::int32_t>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[o + 3]) << 24);
    };
    // A table is 1000 records of 12 bytes, so game 2 starts at 12000. Game 3 ends at 36000, where
    // the reserved block begins, and its last value lies 4 bytes before that.
    EXPECT_EQ(kingo0.time, at(12000));
    EXPECT_EQ(kingo0.first, at(12004));
    EXPECT_EQ(kingo0.second, at(12008));
    EXPECT_EQ(image.Table(3)->records[999].second, at(36000 - 4));
    EXPECT_EQ(image.reserved[0], bytes[36000]);

    auto back = image.ToBytes();
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin()));

    // Tables are numbered from 1 to 3, and other numbers give a null pointer that a caller must
    // not follow.
    EXPECT_EQ(image.Table(0), nullptr);
    EXPECT_EQ(image.Table(4), nullptr);
    EXPECT_EQ(ScoreUnitWord(1), "文");
    EXPECT_EQ(ScoreUnitWord(2), "点");
    EXPECT_EQ(ScoreUnitWord(3), "貫");
    EXPECT_EQ(ScoreUnitWord(0), "");
}

TEST(ScoreImage, ShortAndLongImagesReadOnlyWhatFits) {
    // Thirteen bytes are one whole record and the lowest byte of the next one's time. That record
    // therefore reads as time 1 with zeros and counts as used, while the third one is empty.
    std::vector<std::uint8_t> shortBytes(13, 0x01);
    ScoreImage image = ScoreImage::FromBytes(shortBytes);
    EXPECT_EQ(image.Table(1)->records[0], (ScoreRecord{0x01010101, 0x01010101, 0x01010101}));
    EXPECT_EQ(image.Table(1)->records[1], (ScoreRecord{1, 0, 0}));
    EXPECT_FALSE(image.Table(1)->records[2].Used());

    // The 500 bytes past the layout are dropped, and writing the image gives the fixed size again.
    std::vector<std::uint8_t> longBytes(kScoreFileBytes + 500, 0xFF);
    image = ScoreImage::FromBytes(longBytes);
    EXPECT_EQ(image.Table(3)->records[999], (ScoreRecord{-1, -1, -1}));
    EXPECT_EQ(image.ToBytes().size(), kScoreFileBytes);
}

// The new record goes in front of the first one it equals or beats, so among equal scores the
// newest stands first. The search stops there even if a better record follows: 500 goes before 100
// in {100, 900}. In FullTable(100) index i holds 1099 - i, so 150 lands at 949, while 50 is below
// the lowest and gets -1.
TEST_F(ScoreClock, InsertScoreFollowsThePlacingRule) {
    struct Case {
        const char* what;
        ScoreTable table;
        int won, first, second;
        int index;
    } cases[] = {
        {"empty table", ScoreTable{}, 1, 120, 0, 0},
        {"win ahead of an equal score", MakeTable({{800, 0}, {500, 0}, {300, 0}}), 1, 500, 0, 1},
        {"loss by its leader's score", MakeTable({{800, 0}, {500, 0}, {300, 0}}), 0, 0, 500, 1},
        {"loss ahead of an equal loss", MakeTable({{800, 0}, {0, 500}, {300, 0}}), 0, 0, 500, 1},
        {"below everything goes last", MakeTable({{800, 0}, {500, 0}}), 1, 100, 0, 2},
        {"zero goes first by the third condition", MakeTable({{800, 0}, {0, 500}}), 1, 0, 0, 0},
        {"zero loss goes first too", MakeTable({{800, 0}}), 0, 0, 0, 0},
        {"negative values", MakeTable({{-5, 0}, {0, -10}}), 1, -7, 0, 2},
        {"negative loss below both", MakeTable({{-5, 0}, {-9, 0}}), 0, -8, -6, 2},
        {"negative stored pair", MakeTable({{-9, -9}}), 1, -8, 0, 0},
        {"out of order records", MakeTable({{100, 0}, {900, 0}}), 1, 500, 0, 0},
        {"all 0xFF records", MakeTable({{-1, -1}, {-1, -1}}), 1, 10, 0, 0},
        {"full and worse", FullTable(100), 1, 50, 0, -1},
        {"full and qualifying", FullTable(100), 1, 150, 0, 949},
    };
    for (Case& c : cases) {
        // Kept for comparison, because InsertScore changes the table in place.
        ScoreTable before = c.table;
        int index = InsertScore(c.table, c.won, c.first, c.second);
        EXPECT_EQ(index, c.index) << c.what;
        // An unplaced score must leave the table exactly as it was.
        if (index < 0) {
            EXPECT_EQ(c.table.records, before.records) << c.what;
            continue;
        }
        auto i = static_cast<std::size_t>(index);
        EXPECT_EQ(c.table.records[i], (ScoreRecord{static_cast<std::int32_t>(kNow), c.first, c.second}))
            << c.what;
        // Everything before stays, everything after moves one place down.
        for (std::size_t k = 0; k < i; ++k) EXPECT_EQ(c.table.records[k], before.records[k]) << c.what;
        // In a full table the old record 999 has no place to move to. This loop does not look for
        // it; the next test does.
        for (std::size_t k = i + 1; k < c.table.records.size(); ++k) {
            EXPECT_EQ(c.table.records[k], before.records[k - 1]) << c.what << " at " << k;
        }
    }
}

TEST_F(ScoreClock, AQualifyingScoreDropsTheLastRecord) {
    ScoreTable table = FullTable(100);
    ScoreRecord last = table.records[999];
    ScoreRecord beforeLast = table.records[998];
    ASSERT_EQ(InsertScore(table, 1, 2000, 0), 0);
    EXPECT_EQ(table.records[999], beforeLast);
    // Each record has a stamp of its own, so a count of 0 shows that this very record is gone, not
    // merely one with the same score.
    EXPECT_EQ(std::count(table.records.begin(), table.records.end(), last), 0);
}

TEST(RankNumber, IsADenseRankingByValuePair) {
    ScoreTable table = MakeTable({{800, 0}, {500, 0}, {500, 0}, {300, 0}});
    // Equal pairs share a number and the next pair takes the following one with no gap, so 300 is
    // third although three records stand above it. The empty record gets 0.
    EXPECT_EQ(Ranks(table, 5), (std::vector<int>{1, 2, 2, 3, 0}));

    // A win and a loss with the same score share their number.
    table = MakeTable({{800, 0}, {0, 500}, {500, 0}, {0, 300}, {300, 0}, {100, 0}, {0, 100}});
    EXPECT_EQ(Ranks(table, 7), (std::vector<int>{1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(RankNumber(table, 4), 3);
    // Index 7 is the first empty record, and the two after it lie outside the table; all three
    // give 0, which is no rank.
    EXPECT_EQ(RankNumber(table, 7), 0);
    EXPECT_EQ(RankNumber(table, -1), 0);
    EXPECT_EQ(RankNumber(table, 1000), 0);

    // The group is the last new pair, not every pair seen: a score that comes
    // back after another takes a new number.
    table = MakeTable({{500, 0}, {300, 0}, {500, 0}});
    EXPECT_EQ(Ranks(table, 3), (std::vector<int>{1, 2, 3}));

    // Both values of a zero score occur in any (score, 0) group, so it shares
    // the number of the record above it.
    table = MakeTable({{300, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(Ranks(table, 3), (std::vector<int>{1, 1, 1}));

    EXPECT_EQ(Ranks(ScoreTable{}, 2), (std::vector<int>{0, 0}));
    // A thousand different scores give a thousand numbers, so the last one equals the table's
    // size.
    EXPECT_EQ(RankNumbers(FullTable(1))[999], 1000);
}

TEST_F(ScoreClock, InsertedRecordsMatchTheExamples) {
    ScoreTable table = MakeTable({{800, 0}, {500, 0}, {300, 0}});
    // The new win goes in front of the old 500, and both are number 2. The loss by 500 then goes
    // in front of these two at the same index and shares their number as well.
    ASSERT_EQ(InsertScore(table, 1, 500, 0), 1);
    EXPECT_EQ(Ranks(table, 4), (std::vector<int>{1, 2, 2, 3}));
    ASSERT_EQ(InsertScore(table, 0, 0, 500), 1);
    EXPECT_EQ(table.records[1].second, 500);
    EXPECT_EQ(RankNumber(table, 1), RankNumber(table, 2));
}

TEST_F(ScoreDir, FirstMatchMakesTheWholeFile) {
    ScoreOutcome outcome = RecordMatchScore(dir_, 2, 1, 340, 0);
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.table.records[0], (ScoreRecord{static_cast<std::int32_t>(kNow), 340, 0}));

    auto bytes = FileBytes();
    ASSERT_EQ(bytes.size(), kScoreFileBytes);
    ScoreImage image = ScoreImage::FromBytes(bytes);
    EXPECT_EQ(image.Table(2)->records, outcome.table.records);
    EXPECT_FALSE(image.Table(2)->records[1].Used());
    std::vector<std::uint8_t> zeros(12000, 0);
    // Game 2 owns bytes 12000 to 23999. The table before it and everything behind it must stay
    // zero, since no match of another game was recorded.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 12000, zeros.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + 24000, bytes.end(), std::vector<std::uint8_t>(24000, 0).begin()));

    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // A folder given as a plain string gets a file that all users may read and write; the per-user
    // folder further down gets 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666u);
}

TEST_F(ScoreDir, OtherTablesAndTheReservedBlockAreKeptAsRead) {
    std::vector<std::uint8_t> bytes(kScoreFileBytes);
    // The remainder plus one runs from 1 to 251 and is never 0, so each record has a time and the
    // table counts as full.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    ScoreImage original = ScoreImage::FromBytes(bytes);
    WriteFile(bytes);

    // The largest int beats or equals whatever the pattern gives, so the record goes to the top
    // without the test having to know the stored scores. The old first record must then stand at
    // index 1.
    ScoreOutcome outcome = RecordMatchScore(dir_, 1, 1, 0x7FFFFFFF, 0);
    ASSERT_EQ(outcome.index, 0);
    auto after = FileBytes();
    ASSERT_EQ(after.size(), kScoreFileBytes);
    // Compared as raw bytes, so the other tables and the reserved block have to come through
    // reading and writing without a single change.
    EXPECT_TRUE(std::equal(after.begin() + 12000, after.end(), bytes.begin() + 12000));
    ScoreImage image = ScoreImage::FromBytes(after);
    EXPECT_EQ(image.Table(1)->records[1], original.Table(1)->records[0]);
}

TEST_F(ScoreDir, ShortAndLongFilesAreRewrittenAtFullSize) {
    // In turn no bytes, part of a record, exactly one record, and more than the whole layout.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{12}, kScoreFileBytes + 1000}) {
        std::vector<std::uint8_t> bytes(size, 0);
        if (size >= 12) bytes[0] = 9, bytes[4] = 200;  // one record (time 9, 200 points)
        WriteFile(bytes);
        ScoreOutcome outcome = RecordMatchScore(dir_, 1, 1, 100, 0);
        auto after = FileBytes();
        ASSERT_EQ(after.size(), kScoreFileBytes) << size;
        ScoreImage image = ScoreImage::FromBytes(after);
        if (size >= 12) {
            // The stored 200 beats the new 100, which goes behind it. This also shows that the old
            // record was really read and not just replaced by an empty table.
            EXPECT_EQ(outcome.index, 1) << size;
            EXPECT_EQ(image.Table(1)->records[0], (ScoreRecord{9, 200, 0}));
        } else {
            // A cut-off first record reads as its bytes and zeros: time 0 is empty.
            EXPECT_EQ(outcome.index, 0) << size;
        }
    }
}

TEST_F(ScoreDir, AnUnplacedRecordWritesNothing) {
    ScoreImage image;
    *image.Table(3) = FullTable(100);
    ASSERT_TRUE(WriteScoreImage(path_, image));
    struct stat before;
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);

    // A loss by 10 is below the lowest stored score of 100, and the table is full.
    ScoreOutcome outcome = RecordMatchScore(dir_, 3, 0, 0, 10);
    EXPECT_EQ(outcome.index, -1);
    // The table comes back even when nothing was placed, so that the ranking can still be shown.
    EXPECT_EQ(outcome.table.records, image.Table(3)->records);
    struct stat after;
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // a write would have replaced the file
}

TEST_F(ScoreDir, WithoutAUsableFileTheRankingComesFromMemory) {
    // No directory: nothing read or stored.
    ScoreOutcome outcome = RecordMatchScore("", 1, 1, 300, 0);
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.table.records[0].first, 300);

    // A directory where the file should be.
    ASSERT_EQ(::mkdir(path_.c_str(), 0777), 0);
    outcome = RecordMatchScore(dir_, 1, 1, 300, 0);
    EXPECT_EQ(outcome.index, 0);
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // A file cannot be renamed over a folder, so the folder stays and the record exists only in
    // the returned table.
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A directory that does not exist.
    outcome = RecordMatchScore(dir_ + "/missing", 2, 0, 0, 90);
    EXPECT_EQ(outcome.index, 0);
    // A folder given as a plain string is not created when it is absent, unlike the per-user
    // folder tested below.
    EXPECT_FALSE(FileExists(dir_ + "/missing"));

    // A game number outside 1 to 3 places nothing.
    EXPECT_EQ(RecordMatchScore(dir_, 4, 1, 300, 0).index, -1);
}

TEST_F(ScoreDir, AFailedSaveSaysSoOncePerFile) {
    const std::string missing = dir_ + "/missing";
    ::testing::internal::CaptureStderr();
    RecordMatchScore(missing, 1, 1, 300, 0);
    // Another game but the same Score.dat, and the text is expected once for both calls, so the
    // notice is tied to the file and not to the table. Each test has a folder with a new name,
    // which keeps an earlier test from using up the notice.
    RecordMatchScore(missing, 2, 1, 200, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: cannot save " + missing + "/Score.dat: No such file or directory\n");

    // A stored record and an unplaced one print nothing.
    ::testing::internal::CaptureStderr();
    RecordMatchScore(dir_, 1, 1, 300, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A save that fails for want of space (here: a file-size limit) leaves
// what was there: no file at all after a first save, the old file after a
// later one, and no new file beside it. The line names the reason.
TEST_F(ScoreDir, AFailedSaveLeavesNoEmptyFileAndKeepsAnOldOne) {
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first save" : "later save");
        if (!first) {
            ASSERT_EQ(RecordMatchScore(dir_, 1, 1, 100, 0).index, 0);
        }
        const std::vector<std::uint8_t> old = FileBytes();
        const std::string said = dir_ + "/said.txt";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::FILE* out = std::freopen(said.c_str(), "w", stderr);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{1024, 1024};
            const bool limited = out && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            const int index = limited ? RecordMatchScore(SaveFolder(dir_, 0644, false), 1, 1, 300, 0).index : -2;
            std::fflush(stderr);
            ::_exit(index == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadTextFile(said), "tsukimado: cannot save " + path_ + ": File too large\n");
        ::unlink(said.c_str());
        if (first) {
            EXPECT_FALSE(FileExists(path_));
        } else {
            EXPECT_EQ(FileBytes(), old);
        }
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            ::closedir(d);
        }
        EXPECT_EQ(names, first ? std::vector<std::string>{} : std::vector<std::string>{"Score.dat"});
    }
}

// Run as root, a save folder that is a symbolic link (planted by its owner,
// say) is not followed: nothing is written where it leads, and the ranking
// comes from memory.
TEST_F(ScoreDir, AsRootALinkedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the refusal as root";
    const std::string target = dir_ + "/other";
    const std::string link = dir_ + "/linked";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ::testing::internal::CaptureStderr();
    const ScoreOutcome outcome = RecordMatchScore(SaveFolder(link, 0644, true), 1, 1, 300, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: cannot save " + link + "/Score.dat: the folder is a symbolic link, not followed when run as root\n");
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.table.records[0].first, 300);
    EXPECT_FALSE(FileExists(target + "/Score.dat"));
}

// The file the lock makes to have something to lock takes the folder's
// mode, whatever the umask, like the saved file that replaces it.
TEST_F(ScoreDir, TheLocksFileTakesTheFoldersMode) {
    const mode_t umask = ::umask(0);
    {
        FileLock lock(path_, 100, {}, 0644);
        ASSERT_TRUE(lock.Held());
        struct stat st {};
        ASSERT_EQ(::stat(path_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        lock.RemoveIfUnwritten();
        EXPECT_FALSE(FileExists(path_));
    }
    ::umask(umask);
    // A file the lock did not make is never removed.
    WriteFile({});
    FileLock lock(path_, 100);
    lock.RemoveIfUnwritten();
    EXPECT_TRUE(FileExists(path_));
}

TEST_F(ScoreDir, APerUserFolderIsMadeAndItsFileIsTheUsersOwn) {
    const std::string folder = dir_ + "/share";  // removed by TearDown with what it holds
    const SaveFolder perUser(folder, 0644, true);
    // With a umask of 0 no bits are masked out, so the 0644 found below has to come from the
    // folder's own setting. The old mask is put back right after the call, before a failed check
    // could leave the test.
    const mode_t umask = ::umask(0);  // the mode does not depend on the umask
    ScoreOutcome outcome = RecordMatchScore(perUser, 3, 1, 120, 0);
    ::umask(umask);
    EXPECT_EQ(outcome.index, 0);
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/Score.dat").c_str(), &st), 0);
    // The wider mask takes in the set-id and sticky bits too, none of which may be set.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(kScoreFileBytes));
    ::unlink((folder + "/Score.dat").c_str());
}

TEST_F(ScoreDir, AnUnusablePerUserFolderKeepsTheRankingInMemoryWithOneLine) {
    WriteFile({1, 2, 3});  // a file where the XDG data folder should be
    // The folder's parent is a regular file, so making the folder fails for root as well and the
    // test does not depend on who runs it.
    const SaveFolder perUser(path_ + "/tsukimado", 0644, true);
    ::testing::internal::CaptureStderr();
    const ScoreOutcome outcome = RecordMatchScore(perUser, 1, 1, 300, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tsukimado: cannot save " + path_ + "/tsukimado/Score.dat: Not a directory\n");
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(outcome.table.records[0].first, 300);
}

// A second user finishing a match in a shared sticky folder: the rename over
// the first user's Score.dat is refused. Rewriting that file in place instead
// would give up the all-or-nothing write, so the record is lost, but the
// failed save says so.
TEST_F(ScoreDir, ASecondUsersSaveInAStickyFolderSaysItFailed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    // In a sticky folder a file can be renamed over only by its owner, the folder's owner or root.
    // The file is given to one user below and the child acts as another, so neither exception
    // applies to it.
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    WriteFile(std::vector<std::uint8_t>(kScoreFileBytes, 0));
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    const std::string said = dir_ + "/said.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's messages go to a file, because the parent has to read them after the child
        // has ended.
        std::FILE* out = std::freopen(said.c_str(), "w", stderr);
        // The group has to change first: once the user is no longer root, the process may not
        // switch its group. If a step fails, the index becomes -2 and the exit status tells the
        // parent.
        const bool other = out && ::setgid(65533) == 0 && ::setuid(65533) == 0;
        const int index = other ? RecordMatchScore(dir_, 1, 1, 300, 0).index : -2;
        // _exit ends the child without running the test program's own cleanup a second time. It
        // does not flush streams either, so the message is pushed out here.
        std::fflush(stderr);
        ::_exit(index == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Status 0 means that the record was placed at index 0, so the child had its ranking in memory
    // although the save was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadTextFile(said), "tsukimado: cannot save " + path_ + ": Operation not permitted\n");
    EXPECT_EQ(FileBytes(), std::vector<std::uint8_t>(kScoreFileBytes, 0));  // untouched
}

TEST_F(ScoreDir, APlantedLinkIsReplacedNotFollowed) {
    std::string victim = dir_ + "/victim";
    ASSERT_TRUE(WriteWholeFile(victim, "keep", 4));
    ASSERT_EQ(::symlink(victim.c_str(), path_.c_str()), 0);
    ScoreOutcome outcome = RecordMatchScore(dir_, 1, 1, 10, 0);
    EXPECT_EQ(outcome.index, 0);
    // The new file takes the place of the link itself, so the file it pointed to keeps its four
    // bytes. Reading Score.dat then gives the full size, which shows that the two names no longer
    // lead to the same file.
    EXPECT_EQ(ReadTextFile(victim), "keep");
    EXPECT_EQ(FileBytes().size(), kScoreFileBytes);
}

// A link or a second name planted as Score.dat in a shared folder: what it
// points to (a private key, say) is neither read nor written out world-readable.
TEST_F(ScoreDir, APlantedLinkOrSecondNamePublishesNothing) {
    const std::string secret = dir_ + "/id_ed25519";
    // Read as a score file, these bytes would give 242 whole records. Any of them that got into
    // the table would show up in the comparison below.
    std::vector<std::uint8_t> key(2910);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // A symbolic link can be recognised by its type, but a second hard link is an ordinary file to
    // open and stat, so a check made for the one does not cover the other.
    for (bool hard : {false, true}) {
        ::unlink(path_.c_str());
        // Written anew in each round, so that both start from the same bytes and mode.
        ASSERT_TRUE(WriteWholeFile(secret, key.data(), key.size()));
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        ASSERT_EQ(hard ? ::link(secret.c_str(), path_.c_str()) : ::symlink(secret.c_str(), path_.c_str()), 0);

        ScoreOutcome outcome = RecordMatchScore(dir_, 2, 1, 120, 0);
        EXPECT_EQ(outcome.index, 0) << hard;
        // Built from an empty image, so the stored file has to equal one new record and zeros,
        // byte for byte.
        ScoreImage expected;
        expected.Table(2)->records[0] = ScoreRecord{static_cast<std::int32_t>(kNow), 120, 0};
        auto raw = expected.ToBytes();
        EXPECT_EQ(FileBytes(), std::vector<std::uint8_t>(raw.begin(), raw.end())) << hard;
        EXPECT_EQ(*ReadWholeFile(secret), key) << hard;
    }
}

// Anyone who can open Score.dat can take its lock. The wait for it ends
// within the bound, and the record is then stored without it; the stale lock
// stays on the replaced file and no longer holds up the next match.
TEST_F(ScoreDir, AHeldLockIsWaitedForABoundedTimeAndTheRecordKept) {
    ASSERT_TRUE(WriteWholeFile(path_, "", 0));
    const int holder = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // The lock belongs to this one open of the file, so RecordMatchScore, which opens it again,
    // has to wait although it runs in the same process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    int pauses = 0;
    // The callback is given the milliseconds to wait and really sleeps them, so the wait runs its
    // normal course to the bound.
    ScoreOutcome outcome = RecordMatchScore(dir_, 1, 1, 250, 0, [&](int ms) {
        ++pauses;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    EXPECT_EQ(outcome.index, 0);
    EXPECT_GT(pauses, 0);
    EXPECT_EQ(ScoreImage::FromBytes(FileBytes()).Table(1)->records[0].first, 250);

    // The first holder still has its file open and locked during this call. No pause at all
    // therefore shows that the lock on the new file was free at the first try.
    pauses = 0;
    outcome = RecordMatchScore(dir_, 1, 1, 260, 0, [&](int) { ++pauses; });
    EXPECT_EQ(outcome.index, 0);
    EXPECT_EQ(pauses, 0);
    ::close(holder);
}

// The pause is where a closing program stops the wait (GameThread's abort).
TEST_F(ScoreDir, AnAbortDuringTheLockWaitStoresNothing) {
    // A type of its own, so that no other exception could satisfy the check.
    struct Abort {};
    ASSERT_TRUE(WriteWholeFile(path_, "", 0));
    const int holder = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    int pauses = 0;
    EXPECT_THROW(RecordMatchScore(dir_, 1, 1, 250, 0,
                                  [&](int) {
                                      // Two pauses return normally and the third throws, so the
                                      // wait is known to go round more than once. The exception
                                      // has to leave RecordMatchScore without being swallowed and
                                      // without the record being stored on the way out.
                                      if (++pauses == 3) throw Abort{};
                                  }),
                 Abort);
    // The file was created empty, so even a partly written record would show.
    EXPECT_TRUE(FileBytes().empty());
    ::close(holder);
}

TEST_F(ScoreDir, APlantedFifoNeitherBlocksNorStays) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // so here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0666), 0);
    ScoreOutcome outcome = RecordMatchScore(dir_, 1, 1, 10, 0);
    EXPECT_EQ(outcome.index, 0);
    struct stat st;
    // lstat looks at the name itself, which must now belong to a regular file.
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(FileBytes().size(), kScoreFileBytes);
}

namespace {

// Inserts 200 distinct wins; base keeps the two writers' scores apart.
void InsertMany(const std::string& dir, int base) {
    // Each call reads, inserts and replaces the file anew, so two writers running together have
    // many chances to meet.
    for (int i = 0; i < 200; ++i) RecordMatchScore(dir, 1, 1, base + i, 0);
}

void ExpectAllFourHundred(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(bytes.size(), kScoreFileBytes);
    ScoreImage image = ScoreImage::FromBytes(bytes);
    // A multiset keeps duplicates, so a record stored twice is noticed as well as one that was
    // lost.
    std::multiset<int> scores;
    for (const ScoreRecord& r : image.Table(1)->records) {
        if (r.Used()) scores.insert(r.first);
    }
    std::multiset<int> expected;
    for (int i = 0; i < 200; ++i) {
        // The writers' scores run from 1000 to 1199 and from 5000 to 5199. They do not overlap, so
        // each of the 400 values is expected exactly once.
        expected.insert(1000 + i);
        expected.insert(5000 + i);
    }
    EXPECT_EQ(scores, expected);
    const auto& records = image.Table(1)->records;
    // All the scores differ and the 400 used records stand at the front, so they must fall from
    // one to the next whichever writer came first.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.begin() + 400,
                               [](const ScoreRecord& a, const ScoreRecord& b) { return a.first > b.first; }));
}

}  // namespace

TEST_F(ScoreDir, TwoProcessesInsertingTogetherLoseNoRecord) {
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        // If both children read the same table and each wrote back its own insertion, the later
        // replacement would drop the other's record. The lock on Score.dat has to keep each read,
        // insert and write together.
        children[k] = ::fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            // The child leaves through _exit straight after this, or it would carry on with the
            // loop and the checks as a second copy of the test.
            InsertMany(dir_, k == 0 ? 1000 : 5000);
            ::_exit(0);
        }
    }
    // Both children have to be finished before the file is read, or the count could be taken
    // halfway through.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExpectAllFourHundred(FileBytes());
}
