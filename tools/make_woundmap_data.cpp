// Makes the data that ships beside woundmap: the resource archive with the
// damage templates of every model, and a sample skin to try the tool on.
//
//   make_woundmap_data <archive file> <sample folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/body_parts.h"
#include "tools/pak_writer.h"
#include "tools/skin_painter.h"
#include "tools/tga_writer.h"
#include "tools/wound_painter.h"
#include "woundmap/skin_names.h"

namespace {

std::vector<tools::PakMember> PaintTemplates() {
    std::vector<tools::PakMember> members;
    for (std::string_view model : tools::kModels)
        for (const tools::BodyPart& part : tools::kBodyParts)
            for (int level = woundmap::FIRST_DAMAGE_LEVEL; level <= woundmap::LAST_DAMAGE_LEVEL;
                 ++level)
                members.push_back({woundmap::TemplateName(model, part.Prefix, level),
                                   tools::EncodeTga(tools::PaintDamage(model, part, level),
                                                    tools::TgaDepth::kRgba32)});
    return members;
}

// Written under a temporary name and renamed, so that an interrupted build
// never leaves a truncated file that looks up to date.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_woundmap_data: cannot write %s\n", partial.string().c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::fprintf(stderr, "make_woundmap_data: cannot rename %s: %s\n", partial.string().c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_woundmap_data <archive file> <sample folder>\n");
        return 2;
    }
    const std::filesystem::path archive = argv[1];
    const std::filesystem::path samples = argv[2];

    const auto pak = tools::EncodePak(PaintTemplates());
    if (!pak) {
        std::fprintf(stderr, "make_woundmap_data: the templates do not fit a PAK archive\n");
        return 1;
    }
    if (!WriteFile(archive, *pak))
        return 1;
    for (const tools::BodyPart& part : tools::kBodyParts) {
        if (!WriteFile(samples / woundmap::BaseImageName(part.Prefix, "sample"),
                       tools::EncodeTga(tools::PaintSampleSkin(part), tools::TgaDepth::kRgb24)))
            return 1;
    }
    return 0;
}
