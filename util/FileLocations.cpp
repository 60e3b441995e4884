#include "util/FileLocations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "util/FileUtil.h"
#include "util/SaveReport.h"

#ifndef TSUKIMADO_INSTALLED_DATA
#define TSUKIMADO_INSTALLED_DATA "../share/tsukimado/Data"
#endif

namespace tsukimado {
namespace {

// Follows symbolic links, so a link to a folder counts as one.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string AccountHome() {
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    // A user without an account entry gives a return of 0 with found null, hence both tests.
    // pw_dir points into buffer, so it is copied into the returned string before buffer goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return "";
    return found->pw_dir;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below home; "" without a home.
std::string BaseFolder(const EnvironmentLookup& environment, const char* variable,
                       const std::string& home, std::string_view fallback) {
    std::string value = environment(variable);
    if (Absolute(value)) return value;
    if (home.empty()) return "";
    return JoinPath(home, fallback);
}

}  // namespace

ProgramLayout LayoutFor(std::string_view executableDirectory, std::string_view installedData,
                        std::string_view installedLocale) {
    ProgramLayout layout;
    const std::string beside = JoinPath(executableDirectory, "Data");
    const std::string installed = JoinPath(executableDirectory, installedData);
    layout.installed = executableDirectory.empty() || !IsDirectory(beside) || IsDirectory(installed);
    layout.soundDirectory = layout.installed ? installed : beside;
    layout.localeDirectory = JoinPath(executableDirectory, layout.installed ? installedLocale : "locale");
    return layout;
}

const ProgramLayout& CurrentLayout() {
    static const ProgramLayout layout =
        LayoutFor(ModuleDirectory(), TSUKIMADO_INSTALLED_DATA, TSUKIMADO_INSTALLED_LOCALE);
    return layout;
}

std::string SaveFolder::PathFor(std::string_view name) const {
    // Without this, JoinPath would turn an empty folder into a path in the root, such as
    // "/Score.dat".
    if (directory.empty()) return "";
    return JoinPath(directory, name);
}

std::string FolderLinkRefusal(std::string_view directory, uid_t user) {
    std::string name(directory);
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat link;
    if (name.empty() || ::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return "";
    if (user == 0) return "the folder is a symbolic link, not followed when run as root";
    struct stat target;
    if (::stat(name.c_str(), &target) == 0 && target.st_uid != user)
        return "the folder is a symbolic link to a folder of another user";
    return "";
}

bool SaveFolder::Prepare(std::string_view file, bool make) const {
    if (directory.empty()) return true;
    if (const std::string refusal = FolderLinkRefusal(directory, ::geteuid()); !refusal.empty()) {
        ReportSaveFailure(file, refusal);
        return false;
    }
    if (!make || !createMissing || IsDirectory(directory)) return true;
    // Each missing folder from the top down; one that exists already is fine.
    for (std::size_t at = 1; at <= directory.size(); ++at) {
        if (at < directory.size() && directory[at] != '/') continue;
        const std::string part = directory.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            ReportSaveFailure(file, errno);
            return false;
        }
    }
    if (IsDirectory(directory)) return true;
    ReportSaveFailure(file, ENOTDIR);
    return false;
}

SaveLocations ChooseSaveLocations(const ProgramLayout& layout, std::string_view executableDirectory,
                                  std::string_view dataDirOption, const EnvironmentLookup& environment,
                                  std::string_view accountHome) {
    const unsigned mode = layout.installed ? 0644 : 0666;
    if (!dataDirOption.empty()) {
        // The mode still follows the layout, so an installed copy writes 0644 here too. The folder
        // is not created when missing.
        SaveFolder chosen(std::string(dataDirOption), mode, false);
        return {chosen, chosen};
    }
    if (!layout.installed) {
        SaveFolder beside(std::string(executableDirectory), mode, false);
        return {beside, beside};
    }
    std::string home = environment("HOME");
    if (!Absolute(home)) home = Absolute(accountHome) ? std::string(accountHome) : "";
    auto perUser = [&](const char* variable, std::string_view fallback) {
        std::string base = BaseFolder(environment, variable, home, fallback);
        // An empty base must stay empty, or the join would give "/tsukimado". With HOME=/home/u
        // and XDG_CONFIG_HOME unset, settings go to /home/u/.config/tsukimado.
        return SaveFolder(base.empty() ? "" : JoinPath(base, "tsukimado"), mode, true);
    };
    return {perUser("XDG_DATA_HOME", ".local/share"), perUser("XDG_CONFIG_HOME", ".config")};
}

SaveLocations CurrentSaveLocations(std::string_view dataDirOption) {
    auto environment = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        return value ? value : "";
    };
    return ChooseSaveLocations(CurrentLayout(), ModuleDirectory(), dataDirOption, environment,
                               AccountHome());
}

}  // namespace tsukimado
