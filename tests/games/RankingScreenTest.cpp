// The ranking screen on a headless Board: what it records, which headline
// and rows it shows, the red bar, and how long it lasts.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "gfx/DibImage.h"
#include "games/RankingScreen.h"
#include "util/FileLocations.h"
#include "score/ScoreFile.h"
#include "util/FileUtil.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

// The harness's virtual wall time: 2026-06-15 00:00 UTC.
constexpr std::int32_t kNow = 1781481600;
constexpr COLORREF kRed = Rgb(240, 0, 0);
constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr int kGame = 1;

// Row y of the i-th row shown.
constexpr int RowY(int i) { return 135 + 16 * i; }

void RemoveTree(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            RemoveTree(path + "/" + name);
        }
        ::closedir(d);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

class RankingScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Dates of the rows are local dates; pin the zone.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-ranking-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Score.dat";
    }
    void TearDown() override { RemoveTree(dir_); }

    // A Score.dat whose game table holds these records.
    void WriteTable(const std::vector<ScoreRecord>& records, int game = kGame) {
        ScoreImage image;
        for (std::size_t i = 0; i < records.size(); ++i) image.Table(game)->records[i] = records[i];
        ASSERT_TRUE(WriteScoreImage(path_, image));
    }

    // Runs the screen to its end; returns the virtual milliseconds it took.
    std::int64_t Show(BoardHarness& h, int won, int first, int second, int game = kGame,
                      std::string directory = "-") {
        if (directory == "-") directory = dir_;
        const std::int64_t start = h.clock().NowMs();
        EXPECT_TRUE(h.RunScript([&](Board& s) {
            ShowRankingScreen(s, directory, won, first, second, game);
        }));
        EXPECT_EQ(h.ScriptFailure(), "");
        return h.clock().NowMs() - start;
    }

    // Starts the screen for a win of 100 on GameThread, to be run step by step.
    void StartWin(BoardHarness& h) {
        h.Start([this](BoardCommands& board) {
            struct Screen : GameScript {
                Screen(BoardCommands& b, std::string d) : GameScript(b), dir(std::move(d)) {}
                void Run() override { ShowRankingScreen(Commands(), dir, 1, 100, 0, kGame); }
                std::string dir;
            };
            return std::make_unique<Screen>(board, dir_);
        });
    }

    static std::vector<BoardHarness::TextCall> Rows(BoardHarness& h) {
        std::vector<BoardHarness::TextCall> rows;
        for (const auto& t : h.Texts()) {
            if (t.x == 144) rows.push_back(t);
        }
        return rows;
    }

    // Whether the row's bar is red (a pixel right of every row's text).
    static bool RowIsRed(BoardHarness& h, int i) { return h.SurfacePicture({495, RowY(i) + 8, 496, RowY(i) + 9})[0] == kRed; }

    static std::vector<COLORREF> BitmapPixels(int id) {
        DibImage image;
        image.LoadResourceBitmap(id, -1);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) pixels.push_back(image.GetPixel(x, y));
        return pixels;
    }

    static void SavePicture(BoardHarness& h, const std::string& name) {
        if (const char* dir = std::getenv("TSUKIMADO_PICTURES")) h.SaveWindowPng(std::string(dir) + "/" + name);
    }

    std::string dir_;
    std::string path_;
};

// A win of each value, best first.
std::vector<ScoreRecord> Wins(std::initializer_list<int> values) {
    std::vector<ScoreRecord> records;
    for (int v : values) records.push_back({kNow - 86400, v, 0});
    return records;
}

}  // namespace

TEST(RankingRows, RowFormat) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(RankingRowText(1, {kNow, 100, 0}, 1), "     1位   勝ち  100文    0文   日付 2026/06/15");
    EXPECT_EQ(RankingRowText(12, {kNow, 0, 800}, 2), "    12位   負け    0点  800点   日付 2026/06/15");
    EXPECT_EQ(RankingRowText(3, {kNow - 86400, 0, 0}, 3), "     3位   引分    0貫    0貫   日付 2026/06/14");
    // Values wider than four places simply push the line on.
    EXPECT_EQ(RankingRowText(1000, {kNow, 12345, 0}, 1), "  1000位   勝ち 12345文    0文   日付 2026/06/15");
    EXPECT_EQ(RankingRowText(1, {kNow, -40, 0}, 2), "     1位   負け  -40点    0点   日付 2026/06/15");
}

TEST(RankingRows, HeadlineAndListWindow) {
    EXPECT_EQ(RankingHeadlineFor(-1), RankingHeadline::None);
    EXPECT_EQ(RankingHeadlineFor(0), RankingHeadline::HighestScore);
    EXPECT_EQ(RankingHeadlineFor(1), RankingHeadline::NearTheTop);
    EXPECT_EQ(RankingHeadlineFor(9), RankingHeadline::NearTheTop);
    EXPECT_EQ(RankingHeadlineFor(10), RankingHeadline::RankNumber);
    EXPECT_EQ(RankingHeadlineText(12), "第 12 位");
    EXPECT_EQ(RankingListStart(-1), 0);
    EXPECT_EQ(RankingListStart(9), 0);
    EXPECT_EQ(RankingListStart(10), 5);
    EXPECT_EQ(RankingListStart(999), 994);
}

TEST(RankingRows, ListStopsAtTheFirstEmptyRecordAndAtTenRows) {
    ScoreTable table;
    for (int i = 0; i < 30; ++i) table.records[i] = {kNow, 1000 - i, 0};
    table.records[40] = {kNow, 5, 0};  // after a gap: never listed
    auto rows = RankingRows(table, 20, 1);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().index, 15);
    EXPECT_EQ(rows.back().index, 24);
    EXPECT_TRUE(rows[5].isNew);
    EXPECT_EQ(rows[5].y, 215);
    rows = RankingRows(table, 28, 1);
    ASSERT_EQ(rows.size(), 7u);  // 23..29
    EXPECT_EQ(rows.back().index, 29);
}

TEST_F(RankingScreenTest, FirstMatchOnANewInstallation) {
    BoardHarness h;
    Show(h, 1, 100, 0);
    const auto bytes = ReadWholeFile(path_);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), kScoreFileBytes);
    const ScoreImage image = ScoreImage::FromBytes(*bytes);
    EXPECT_EQ(image.Table(kGame)->records[0], (ScoreRecord{kNow, 100, 0}));
    EXPECT_FALSE(image.Table(kGame)->records[1].Used());

    const auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].y, 135);
    EXPECT_EQ(rows[0].colour, 8);
    EXPECT_EQ(rows[0].text, "     1位   勝ち  100文    0文   日付 2026/06/15");
    EXPECT_TRUE(RowIsRed(h, 0));
    // The highest-score banner.
    EXPECT_EQ(h.SurfacePicture({237, 104, 237 + 166, 104 + 21}), BitmapPixels(179));
    EXPECT_EQ(h.sounds().PlayCount(13), 1);
    EXPECT_EQ(h.sounds().PlayCount(4), 0);
    // Every step reached the window as well.
    EXPECT_EQ(h.WindowPicture({0, 0, 640, 400}), h.SurfacePicture({0, 0, 640, 400}));
    // No button of the screen is left.
    for (int i = 0; i < ButtonTable::kSize; ++i) EXPECT_EQ(h.board().Buttons().Get(i).kind, 0);
    SavePicture(h, "ranking-first.png");
}

TEST_F(RankingScreenTest, RecordAtIndexTenOrMoreIsTheSixthRowUnderItsRankNumber) {
    WriteTable(Wins({1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 40, 30, 20, 10}));
    BoardHarness h;
    Show(h, 1, 50, 0);
    const ScoreImage image = ScoreImage::FromBytes(*ReadWholeFile(path_));
    EXPECT_EQ(image.Table(kGame)->records[11].first, 50);

    const auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 10u);  // indices 6 to 15
    EXPECT_EQ(rows[0].text.substr(0, 9), "     7位");
    EXPECT_EQ(rows[5].text.substr(0, 9), "    12位");
    EXPECT_NE(rows[5].text.find("   50文"), std::string::npos);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RowIsRed(h, i), i == 5) << i;
    // "第 12 位" in white, centred in (110, 100)-(530, 130).
    const auto headline = h.SurfacePicture({110, 100, 530, 130});
    int left = 530, right = 110, whites = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 420; ++x)
            if (headline[y * 420 + x] == kWhite) {
                ++whites;
                left = std::min(left, 110 + x);
                right = std::max(right, 110 + x);
            }
    EXPECT_GT(whites, 20);
    EXPECT_NEAR((left + right) / 2.0, 320, 4);
    SavePicture(h, "ranking-twelfth.png");
}

TEST_F(RankingScreenTest, LowestScoreAppendedAtIndexTenOrMore) {
    WriteTable(Wins({1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    BoardHarness h;
    Show(h, 1, 50, 0);
    const auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 6u);  // indices 6 to 11
    EXPECT_EQ(rows[4].text.substr(0, 9), "    11位");
    EXPECT_EQ(rows[5].text.substr(0, 9), "    12位");
    EXPECT_TRUE(RowIsRed(h, 5));
}

TEST_F(RankingScreenTest, NotPlacedShowsTheTopTenWithoutHeadlineOrBar) {
    std::vector<ScoreRecord> full;
    for (int i = 0; i < kScoreRecordsPerTable; ++i) full.push_back({kNow - 86400, 5000 - i, 0});
    WriteTable(full);
    const auto before = ReadWholeFile(path_);
    BoardHarness h;
    Show(h, 0, 0, 3);
    EXPECT_EQ(ReadWholeFile(path_), before);  // nothing written
    const auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].text.substr(0, 9), "     1位");
    EXPECT_EQ(rows[9].text.substr(0, 9), "    10位");
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(RowIsRed(h, i)) << i;
    // Nothing over the panel where a headline would stand.
    const auto panel = BitmapPixels(177);
    const auto shown = h.SurfacePicture({110, 90, 530, 130});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 420; ++x) ASSERT_EQ(shown[y * 420 + x], panel[y * 420 + x]) << x << "," << y;
    EXPECT_EQ(h.sounds().PlayCount(4), 1);
}

TEST_F(RankingScreenTest, KingoLossThroughTheBoardsCommand) {
    const ScoreRanking screen(dir_);
    EXPECT_EQ(screen.Directory(), dir_);
    BoardHarness h({.ranking = screen});
    ASSERT_TRUE(h.RunScript([](Board& s) { s.ShowRanking(0, 0, 800, 2); }));
    const auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "     1位   負け    0点  800点   日付 2026/06/15");
    const ScoreImage image = ScoreImage::FromBytes(*ReadWholeFile(path_));
    EXPECT_EQ(image.Table(2)->records[0], (ScoreRecord{kNow, 0, 800}));
    EXPECT_FALSE(image.Table(1)->records[0].Used());
    SavePicture(h, "ranking-kingo-loss.png");
}

// An installed copy, its folders chosen as the program chooses them: the
// finished match's record lands under the XDG data folder, made on the way,
// and nothing is written beside the executable.
TEST_F(RankingScreenTest, AnInstalledCopysRecordGoesToTheXdgDataFolder) {
    const std::string executable = dir_ + "/usr/games";
    ASSERT_EQ(::mkdir((dir_ + "/usr").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(executable.c_str(), 0755), 0);
    ProgramLayout installed;
    installed.installed = true;
    const std::string home = dir_ + "/home";
    auto environment = [&home](const char* name) {
        return std::string(name) == "HOME" ? home : std::string(name) == "XDG_DATA_HOME" ? home + "/data" : "";
    };
    BoardHarness h({.ranking = ScoreRanking(ChooseSaveLocations(installed, executable, "", environment, "").scores)});
    ASSERT_TRUE(h.RunScript([](Board& s) { s.ShowRanking(1, 150, 0, 3); }));
    const std::string score = home + "/data/tsukimado/Score.dat";
    const auto bytes = ReadWholeFile(score);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ScoreImage::FromBytes(*bytes).Table(3)->records[0], (ScoreRecord{kNow, 150, 0}));
    struct stat st {};
    ASSERT_EQ(::stat(score.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_FALSE(FileExists(executable + "/Score.dat"));
}

TEST_F(RankingScreenTest, WithoutClicksItLastsRevealSoundFadePauseAndThirtySeconds) {
    BoardHarness h;
    const std::int64_t ms = Show(h, 1, 100, 0);
    // 321 x 5 + 2000 + 256 x 10 + (200 + 6 x 500) + 200 + 30 to 31 s.
    EXPECT_GE(ms, 1605 + 2000 + 2560 + 3200 + 200 + 30'000 - 1000);
    EXPECT_LE(ms, 1605 + 2000 + 2560 + 3200 + 200 + 31'000);
    EXPECT_NEAR(ms / 1000.0, 1.6 + 2 + 2.6 + 3.2 + 30, 1.0);
}

TEST_F(RankingScreenTest, AClickDuringTheFadeIsNotCounted) {
    BoardHarness h;
    const std::int64_t start = h.clock().NowMs();
    StartWin(h);
    // Into the fade: after the reveal and the 2-s pause.
    ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() - start >= 1605 + 2000 + 1000; }));
    h.Click({320, 200});
    // In the pause: the word stands in white in the Surface too.
    ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() - start >= 1605 + 2000 + 2560 + 500; }));
    const auto word = h.SurfacePicture({255, 185, 340, 215});
    EXPECT_GT(std::count_if(word.begin(), word.end(),
                            [](COLORREF c) {
                                return (c & 0xFF) >= 200 && ((c >> 8) & 0xFF) >= 200 && ((c >> 16) & 0xFF) >= 200;
                            }),
              40);
    SavePicture(h, "ranking-closing-word.png");
    ASSERT_TRUE(h.RunToEnd());
    EXPECT_GE(h.clock().NowMs() - start, 1605 + 2000 + 2560 + 3200 + 30'000);
}

TEST_F(RankingScreenTest, AClickInThePauseAndOneInTheListEndTheScreen) {
    BoardHarness h;
    h.player().SetPolicy([](const WaitInfo& w) { return ScriptedPlayer::OnValue(w, 100); });
    const std::int64_t ms = Show(h, 1, 100, 0);
    EXPECT_EQ(ms, 1605 + 2000 + 2560 + 100 + 100);
    ASSERT_EQ(h.player().Waits().size(), 2u);
    EXPECT_EQ(h.player().Waits()[0].mask, 4096);
    EXPECT_EQ(h.player().Waits()[0].timeoutMs, 200);
    const auto& buttons = h.player().Waits()[0].buttons;
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].rect.right, 639);
    EXPECT_EQ(buttons[0].rect.bottom, 399);
}

TEST_F(RankingScreenTest, AFullButtonTableAddsNoButtonAndTheWaitsRunOut) {
    BoardHarness h;
    h.player().SetPolicy([](const WaitInfo&) { return PlayerAction::At({320, 200}); });
    const std::int64_t start = h.clock().NowMs();
    ASSERT_TRUE(h.RunScript([this](Board& s) {
        for (int i = 0; i < ButtonTable::kSize; ++i) s.AddButton(600, 0, 10, 10, 7, 1);
        ShowRankingScreen(s, dir_, 1, 100, 0, kGame);
        EXPECT_EQ(s.Buttons().LiveCount(), ButtonTable::kSize);  // the others stay
    }));
    EXPECT_GE(h.clock().NowMs() - start, 1605 + 2000 + 2560 + 3200 + 30'000);
}

TEST_F(RankingScreenTest, UnusableScoreFilesStillShowTheRankingFromMemory) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& dir)> prepare;  // returns the directory to use
    };
    const Case cases[] = {
        {"a directory in place of the file", [](const std::string& dir) {
             ::mkdir((dir + "/Score.dat").c_str(), 0777);
             return dir;
         }},
        {"a directory that cannot be made", [](const std::string& dir) {
             std::ofstream(dir + "/plain") << "x";
             return dir + "/plain/sub";
         }},
        {"no directory at all", [](const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        RemoveTree(dir_);
        ::mkdir(dir_.c_str(), 0700);
        const std::string directory = c.prepare(dir_);
        BoardHarness h;
        Show(h, 0, 0, 300, kGame, directory);
        const auto rows = Rows(h);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_NE(rows[0].text.find("負け    0文  300文"), std::string::npos) << c.what;
        EXPECT_TRUE(RowIsRed(h, 0)) << c.what;
    }
}

TEST_F(RankingScreenTest, DamagedFilesAreReadAsTheRuleGivesAndRewrittenWhole) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t rows;
    };
    std::vector<std::uint8_t> outOfOrder(kScoreFileBytes, 0);
    ScoreImage messy;
    messy.Table(kGame)->records[0] = {kNow, 10, 0};
    messy.Table(kGame)->records[1] = {kNow, 900, 0};
    messy.Table(kGame)->records[2] = {kNow, -50, 0};
    const auto messyBytes = messy.ToBytes();
    const Case cases[] = {
        {"empty", {}, 1},
        {"short", std::vector<std::uint8_t>(100, 0), 1},
        {"all 0xFF", std::vector<std::uint8_t>(kScoreFileBytes, 0xFF), 10},
        {"longer than 48000", std::vector<std::uint8_t>(kScoreFileBytes + 500, 0), 1},
        {"out of order, negative", {messyBytes.begin(), messyBytes.end()}, 4},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        BoardHarness h;
        Show(h, 1, 100, 0);
        EXPECT_EQ(Rows(h).size(), c.rows) << c.what;
        const auto after = ReadWholeFile(path_);
        ASSERT_TRUE(after.has_value()) << c.what;
        EXPECT_EQ(after->size(), kScoreFileBytes) << c.what;
    }
}

// A close while the screen waits for a lock that someone else holds on
// Score.dat: the wait is an abort point, so GameThread ends at the close's
// abort request and nothing is stored.
TEST_F(RankingScreenTest, ACloseDuringTheScoreLockWaitEndsGameThread) {
    ASSERT_TRUE(WriteWholeFile(path_, "", 0));
    const int holder = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    BoardHarness h;
    StartWin(h);
    // Waiting for the lock: pauses, and none of the reveal's 5-ms steps yet.
    EXPECT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 3; }));
    EXPECT_EQ(std::count(h.GameSleeps().begin(), h.GameSleeps().end(), 5), 0);
    h.ShutDown();
    EXPECT_TRUE(h.ThreadEnded());
    EXPECT_EQ(ReadWholeFile(path_)->size(), 0u);
    ::close(holder);
}
