#include "woundmap/skin_folder.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "common/ascii_text.h"
#include "common/files.h"
#include "common/platform/file_system.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

constexpr std::string_view IMAGE_ENDING = ".tga";

// The suffix a lowered file name gives, or empty.
std::string SuffixOf(const std::string& lowered) {
    if (!lowered.ends_with(IMAGE_ENDING))
        return "";
    for (const std::string_view prefix : BODY_PART_PREFIXES)
        if (lowered.starts_with(prefix) && lowered.size() > prefix.size() + IMAGE_ENDING.size())
            return lowered.substr(prefix.size(),
                                  lowered.size() - prefix.size() - IMAGE_ENDING.size());
    return "";
}

// "-Suffix" trims blanks and refuses folder separators: a suffix that would
// not come through it unchanged names files no run can read.
bool CanBeNamed(const std::string& suffix) {
    return common::u_TrimBlanks(suffix) == suffix && suffix.find('\\') == std::string::npos;
}

// The suffix whose base images are the outputs of `skin` at `level`:
// "head_" + it + ".tga" is "head_" + skin + "p1.tga".
std::string OutputSuffix(const std::string& skin, int level) {
    const std::string output = OutputName("", skin, level);
    return output.substr(0, output.size() - IMAGE_ENDING.size());
}

}  // namespace

std::vector<std::string> SkinSuffixesOf(const std::vector<std::string>& names) {
    std::set<std::string> found;
    for (const std::string& name : names) {
        const std::string suffix = SuffixOf(common::u_LowerAscii(name));
        if (!suffix.empty() && CanBeNamed(suffix))
            found.insert(suffix);
    }
    std::set<std::string> outputs;
    for (const std::string& skin : found)
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level)
            outputs.insert(OutputSuffix(skin, level));
    std::vector<std::string> skins;
    std::set_difference(found.begin(), found.end(), outputs.begin(), outputs.end(),
                        std::back_inserter(skins));
    return skins;
}

std::vector<std::string> s_FindSkins() {
    std::vector<std::string> files = platform::ListFolder("");
    std::erase_if(files, [](const std::string& name) { return !common::u_IsExistingFile(name); });
    return SkinSuffixesOf(files);
}

}  // namespace woundmap
