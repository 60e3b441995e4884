// Where a copy finds its sounds and keeps its saves.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "util/FileLocations.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

// Relative to the executable's directory. It is appended as it stands, so expected paths keep the
// ".." unresolved.
constexpr const char* kInstalledData = "../share/tsukimado/Data";

// Builds real directory trees under a fresh temporary root, because the layout and the folder
// preparation depend on what exists on disk.
class Locations : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-locations-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { RemoveTree(root_); }

    // Creates each level in turn, like mkdir -p: "usr/games" makes root_/usr, then
    // root_/usr/games. Errors from mkdir are ignored because trees share parents that may already
    // exist.
    std::string Make(const std::string& relative) {
        std::string path = root_;
        std::size_t at = 0;
        while (at != std::string::npos) {
            std::size_t next = relative.find('/', at);
            // At the last component next is npos, and substr then returns the whole relative path.
            path = root_ + "/" + relative.substr(0, next);
            ::mkdir(path.c_str(), 0755);
            at = next == std::string::npos ? next : next + 1;
        }
        return path;
    }
    static void RemoveTree(const std::string& path) {
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                const std::string child = path + "/" + name;
                struct stat st;
                // lstat does not follow symbolic links, so a link to a directory is unlinked
                // instead of having its target emptied.
                if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RemoveTree(child);
                else ::unlink(child.c_str());
            }
            ::closedir(d);
        }
        ::rmdir(path.c_str());
    }
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        // Keeps the permission bits and drops the file type. A path that cannot be examined gives
        // 0, which no expected mode equals.
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::string root_;
};

TEST_F(Locations, ACopyIsPortableOnlyWithDataBesideItAndNoInstallTree) {
    const std::string portable = Make("unpacked");
    Make("unpacked/Data");
    const std::string installed = Make("usr/games");
    Make("usr/share/tsukimado/Data");
    const std::string both = Make("odd/bin");
    Make("odd/bin/Data");
    Make("odd/share/tsukimado/Data");
    const std::string bare = Make("bare");
    const std::string locale = "../share/locale";
    struct Case {
        std::string directory;
        bool installed;
        std::string sounds;
        std::string catalogues;
    } cases[] = {
        {portable, false, portable + "/Data", portable + "/locale"},
        {installed, true, installed + "/" + kInstalledData, installed + "/" + locale},
        // an install tree is never written into
        {both, true, both + "/" + kInstalledData, both + "/" + locale},
        // no Data beside it: not a folder of its own
        {bare, true, bare + "/" + kInstalledData, bare + "/" + locale},
        {"", true, "/" + std::string(kInstalledData), "/" + locale},
    };
    for (const Case& c : cases) {
        const ProgramLayout layout = LayoutFor(c.directory, kInstalledData, locale);
        EXPECT_EQ(layout.installed, c.installed) << c.directory;
        EXPECT_EQ(layout.soundDirectory, c.sounds) << c.directory;
        EXPECT_EQ(layout.localeDirectory, c.catalogues) << c.directory;
    }
}

// A non-empty --data-dir wins over everything and is used verbatim, spaces and quotes included.
// Otherwise a portable copy saves in its own directory. An installed copy takes each XDG variable
// if it is an absolute path, else the default below HOME, else below the account's home; with none
// of these the directory stays empty.
TEST(SaveLocationChoice, FollowsTheCopyTheOptionAndTheXdgVariables) {
    using Environment = std::map<std::string, std::string>;
    const Environment home{{"HOME", "/home/u"}};
    struct Case {
        const char* what;
        bool installed;
        std::string dataDir;
        Environment environment;
        std::string accountHome;
        std::string scores, settings;
        // The mode follows the kind of copy, even with --data-dir: 0666 for portable, 0644 for
        // installed. Only the per-user folders may be created.
        unsigned mode;
        bool create;
    } cases[] = {
        {"portable", false, "", home, "/home/u", "/opt/t", "/opt/t", 0666, false},
        {"portable, --data-dir", false, "/srv/q\"x", home, "", "/srv/q\"x", "/srv/q\"x", 0666, false},
        {"installed, --data-dir", true, " dir ", home, "", " dir ", " dir ", 0644, false},
        {"installed, XDG unset", true, "", home, "/elsewhere",
         "/home/u/.local/share/tsukimado", "/home/u/.config/tsukimado", 0644, true},
        {"installed, XDG set", true, "",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d a\"ta"}, {"XDG_CONFIG_HOME", "/conf"}}, "",
         "/d a\"ta/tsukimado", "/conf/tsukimado", 0644, true},
        {"installed, XDG relative", true, "",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./conf"}}, "",
         "/home/u/.local/share/tsukimado", "/home/u/.config/tsukimado", 0644, true},
        {"installed, XDG empty", true, "",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}}, "",
         "/home/u/.local/share/tsukimado", "/home/u/.config/tsukimado", 0644, true},
        {"installed, HOME unset", true, "", {}, "/var/lib/u",
         "/var/lib/u/.local/share/tsukimado", "/var/lib/u/.config/tsukimado", 0644, true},
        {"installed, HOME relative", true, "", {{"HOME", "u"}}, "/home/u",
         "/home/u/.local/share/tsukimado", "/home/u/.config/tsukimado", 0644, true},
        {"installed, no home at all", true, "", {}, "", "", "", 0644, true},
        {"installed, no home but XDG", true, "", {{"XDG_CONFIG_HOME", "/c"}}, "", "",
         "/c/tsukimado", 0644, true},
    };
    for (const Case& c : cases) {
        ProgramLayout layout;
        layout.installed = c.installed;
        const Environment environment = c.environment;
        auto lookup = [&environment](const char* name) {
            auto found = environment.find(name);
            // An unset variable reads as an empty string, so unset and empty have to lead to the
            // same choice.
            return found == environment.end() ? std::string() : found->second;
        };
        const SaveLocations saves = ChooseSaveLocations(layout, "/opt/t", c.dataDir, lookup, c.accountHome);
        EXPECT_EQ(saves.scores.directory, c.scores) << c.what;
        EXPECT_EQ(saves.settings.directory, c.settings) << c.what;
        // Scores and settings may live in different directories but must share the file mode and
        // the creation rule.
        for (const SaveFolder* folder : {&saves.scores, &saves.settings}) {
            EXPECT_EQ(folder->fileMode, c.mode) << c.what;
            EXPECT_EQ(folder->createMissing, c.create) << c.what;
        }
    }
}

TEST_F(Locations, APerUserFolderIsMadeWithItsParentsOnlyWhenOurs) {
    // Four levels are missing below root_, the first with a space in its name, and Prepare() has
    // to make them all.
    const std::string xdg = root_ + "/new home/.local/share/tsukimado";
    const SaveFolder perUser(xdg, 0644, true);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(perUser.Prepare(perUser.PathFor("Score.dat")));
    EXPECT_TRUE(perUser.Prepare(perUser.PathFor("Score.dat")));  // already there
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The 0644 passed above is for files; the folders made on the way are private to the user,
    // parents included.
    EXPECT_EQ(ModeOf(xdg), 0700u);
    EXPECT_EQ(ModeOf(root_ + "/new home"), 0700u);

    // A folder named by --data-dir or beside the executable is never made.
    const SaveFolder given(root_ + "/given");
    // Success here means only that there was nothing to prepare: the folder is still missing
    // afterwards.
    EXPECT_TRUE(given.Prepare(given.PathFor("Score.dat")));
    EXPECT_FALSE(FileExists(root_ + "/given"));
    // Without a directory the path stays empty; joining anyway would give "/Score.dat" in the root
    // directory.
    EXPECT_EQ(SaveFolder().PathFor("Score.dat"), "");
}

TEST_F(Locations, AnUnusableXdgFolderPrintsTheLineAndGoesOn) {
    ASSERT_TRUE(WriteWholeFile(root_ + "/plain", "x", 1));
    // "plain" is a regular file, so no directory can be made below it. The two bases put the
    // obstacle directly above the save folder and one level higher, and both must give the same
    // error.
    for (const std::string& base : {root_ + "/plain", root_ + "/plain/deeper"}) {
        const SaveFolder perUser(base + "/tsukimado", 0644, true);
        const std::string file = perUser.PathFor("startup.ini");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(perUser.Prepare(file));
        // The message names the file to be saved, not the folder that could not be made, and must
        // be the only output.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "tsukimado: cannot save " + file + ": Not a directory\n");
    }
}

// A save folder that is a symbolic link is followed only by a user who is
// not root, and only into that user's own folder.
TEST_F(Locations, ALinkedSaveFolderIsFollowedOnlyIntoTheUsersOwnFolder) {
    const std::string target = Make("elsewhere/tsukimado");
    const std::string link = root_ + "/linked";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The target belongs to a user other than root.
    const uid_t me = ::geteuid();
    uid_t owner = me;
    if (me == 0) {
        owner = 4242;
        ASSERT_EQ(::chown(target.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    const std::string asRoot = "the folder is a symbolic link, not followed when run as root";
    const struct {
        const char* name;
        std::string directory;
        uid_t user;
        std::string refusal;
    } cases[] = {
        {"plain folder as root", target, 0, ""},
        {"link as root", link, 0, asRoot},
        {"link as root, trailing slash", link + "/", 0, asRoot},
        {"link to the user's own folder", link, owner, ""},
        {"link to another user's folder", link, owner + 1, "the folder is a symbolic link to a folder of another user"},
        {"missing folder", root_ + "/none", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderLinkRefusal(c.directory, c.user), c.refusal);
    }

    // A save through it as this process's user.
    const SaveFolder perUser(link, 0644, true);
    const std::string file = perUser.PathFor("Score.dat");
    ::testing::internal::CaptureStderr();
    const bool prepared = perUser.Prepare(file);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (me == 0) {
        EXPECT_FALSE(prepared);
        EXPECT_EQ(said, "tsukimado: cannot save " + file +
                            ": the folder is a symbolic link, not followed when run as root\n");
        EXPECT_FALSE(SaveFolder(link).Prepare(file, false));  // a removal is refused too
    } else {
        EXPECT_TRUE(prepared);
        EXPECT_EQ(said, "");
    }
}

}  // namespace
}  // namespace tsukimado
