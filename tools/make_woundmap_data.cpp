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

namespace {

std::string TemplateName(std::string_view model, std::string_view prefix, int level) {
    std::string name = "models/actors/";
    name += model;
    name += '/';
    name += prefix;
    name += 'p';
    name += std::to_string(level);
    name += ".tga";
    return name;
}

std::vector<tools::PakMember> PaintTemplates() {
    std::vector<tools::PakMember> members;
    for (std::string_view model : tools::kModels)
        for (const tools::BodyPart& part : tools::kBodyParts)
            for (int level = 1; level <= tools::kDamageLevels; ++level)
                members.push_back({TemplateName(model, part.prefix, level),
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
            std::fprintf(stderr, "make_woundmap_data: cannot write %s\n", partial.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::fprintf(stderr, "make_woundmap_data: cannot rename %s: %s\n", partial.c_str(),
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
        std::string name(part.prefix);
        name += "sample.tga";
        if (!WriteFile(samples / name,
                       tools::EncodeTga(tools::PaintSampleSkin(part), tools::TgaDepth::kRgb24)))
            return 1;
    }
    return 0;
}
