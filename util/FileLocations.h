#pragma once
#include <sys/types.h>
// Where this copy of the program finds its sounds and keeps its saves.
//
// A portable copy (run from its build folder, or unpacked into a folder of
// its own) has a Data folder beside its executable and keeps Score.dat and
// startup.ini there too, open to every user of the machine (mode 0666).
// Any other copy is installed: its sounds are in the install tree relative
// to the executable, and each user's files live in the XDG folders, mode
// 0644, so that nobody, root included, writes into the install tree.
#include <functional>
#include <string>
#include <string_view>

namespace tsukimado {

struct ProgramLayout {
    bool installed = false;
    std::string soundDirectory;  // the Data folder of the sound effects
    // Where translators' catalogues are looked up: the install tree's
    // locale folder, or a portable copy's locale folder beside its Data.
    std::string localeDirectory;
};

// The layout of a copy whose executable lies in executableDirectory.
// installedData leads from that folder to the installed Data folder. The
// copy is portable when Data stands beside the executable and the install
// tree's Data does not exist.
// installedLocale likewise to the install tree's locale folder.
ProgramLayout LayoutFor(std::string_view executableDirectory, std::string_view installedData,
                        std::string_view installedLocale = "../share/locale");
// The layout of the running executable, found once.
const ProgramLayout& CurrentLayout();

// A folder that saves go into.
struct SaveFolder {
    SaveFolder() = default;
    // A folder named by a string: the portable kind, used as it is.
    SaveFolder(std::string folder) : directory(std::move(folder)) {}
    SaveFolder(std::string_view folder) : directory(folder) {}
    SaveFolder(const char* folder) : directory(folder) {}
    SaveFolder(std::string folder, unsigned mode, bool create)
        : directory(std::move(folder)), fileMode(mode), createMissing(create) {}

    std::string directory;    // "": nothing is stored
    unsigned fileMode = 0666;  // of every file written here
    bool createMissing = false;  // per-user folders are made on the first save

    // directory/name; "" when the folder is "".
    std::string PathFor(std::string_view name) const;
    // Before a save of file into this folder: false, with the failed-save
    // line for file, when the folder is a symbolic link that must not be
    // followed (FolderLinkRefusal), or when it is missing, ours to make
    // (and make is true) and cannot be made (mode 0700, its missing parents
    // too). A save that only removes a file needs no folder made.
    bool Prepare(std::string_view file, bool make = true) const;
};

// Why a save folder that is a symbolic link is not followed by user: run as
// root (it would write into whichever folder the link's owner chose), or
// the link leads to a folder that is not the user's own. "" when directory
// is no link, or a link to the user's own folder.
std::string FolderLinkRefusal(std::string_view directory, uid_t user);

struct SaveLocations {
    SaveFolder scores;    // Score.dat
    SaveFolder settings;  // startup.ini
};

// The environment as the program sees it: a variable's value, "" when unset.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// --data-dir (dataDirOption, when not "") wins; else a portable copy saves
// beside its executable and an installed one under $XDG_DATA_HOME/tsukimado
// and $XDG_CONFIG_HOME/tsukimado. A relative or empty XDG variable is
// ignored (~/.local/share, ~/.config); HOME, when unset or relative, is the
// account's home (accountHome). Without any home, nothing is stored.
SaveLocations ChooseSaveLocations(const ProgramLayout& layout, std::string_view executableDirectory,
                                  std::string_view dataDirOption, const EnvironmentLookup& environment,
                                  std::string_view accountHome);
// The same for the running program and its environment.
SaveLocations CurrentSaveLocations(std::string_view dataDirOption);

}  // namespace tsukimado
