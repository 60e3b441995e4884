/*
 * Builds the caption and About texts from the executable's version numbers and opens the home
 * page.
 */
#include "app/AppInfo.h"

#include "platform/OpenUrl.h"
#include "util/FileUtil.h"
#include "util/Language.h"
#include "util/Version.h"

namespace tsukimado {

ProgramVersion ReadProgramVersion() {
    ProgramVersion v;
    // The call fills four numbers; the last two are dropped, as the texts show major and minor
    // alone.
    int third = 0, fourth = 0;
    ReadFileVersion(ModuleFilePath(), v.major, v.minor, third, fourth);
    return v;
}

namespace {
// Major 10 and minor 0 give "10.0"; a minor of 5 is not padded, giving "10.5".
std::string Numbers(const ProgramVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }
}  // namespace

std::string CaptionTextFor(const ProgramVersion& version) {
    return FormatText(Tr("月窓（雅楽堂選集）version %1"), {Numbers(version)});
}

std::string AboutVersionTextFor(const ProgramVersion& version) {
    return FormatText(Tr("雅楽堂選集\n   月窓 Version %1"), {Numbers(version)});
}

bool OpenHomePage() { return OpenUrl(kHomePageAddress); }

}  // namespace tsukimado
