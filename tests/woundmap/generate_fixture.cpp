/*
 * Turns one table of pixels into both the files a generation run reads and the bytes it is
 * expected to write, then performs the run. The base images, the archive's templates and the
 * expected outputs all derive from SkinParts, so a pixel changed there changes both sides
 * together. SetUp prepares the folder and default options, a test writes its inputs, and Run
 * leaves the text on screen_ and the files in the folder.
 */
#include "woundmap/generate_fixture.h"

#include "common/console.h"
#include "woundmap/generate.h"
#include "woundmap/options.h"

namespace woundmap_test {
namespace {

// Adding 127 before the division rounds to the nearest value: a = 128 with 255 over 0 gives 32767
// / 255 = 128. The result stays within 255, so the shift cannot spill into the next channel; `a`
// must not exceed 255.
std::uint32_t MixChannel(std::uint32_t a, std::uint32_t over, std::uint32_t under, int shift) {
    const std::uint32_t o = (over >> shift) & 0xFF;
    const std::uint32_t b = (under >> shift) & 0xFF;
    return ((a * o + (255 - a) * b + 127) / 255) << shift;
}

// Needs at least one pixel. Level 2 starts with white of alpha 0, which would show up if the alpha
// were ignored.
Pixels TemplatePixels(std::size_t count, int level) {
    Pixels pixels(count, level == 1 ? 0x80FF0000u : 0x40800000u);
    pixels[0] = level == 1 ? 0xFF400000u : 0x00FFFFFFu;
    return pixels;
}

PartImages Part(std::uint16_t width, std::uint16_t height, Pixels base) {
    return {width, height, base, TemplatePixels(base.size(), 1), TemplatePixels(base.size(), 2)};
}

}  // namespace

// The map iterates in key order, body_, head_, legs_, which is not the order in which the outputs
// are written.
const std::map<std::string, PartImages>& SkinParts() {
    static const std::map<std::string, PartImages> parts = {
        {"head_", Part(2, 1, {0xFF0000FF, 0xFF00FF00})},
        {"body_", Part(1, 2, {0xFFFF0000, 0xFF123456})},
        {"legs_", Part(2, 2, {0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040})},
    };
    return parts;
}

// Half-covering red 0x80FF0000 over green 0xFF00FF00 gives 0xFF807F00. Mixed pixels come out
// opaque.
std::uint32_t Blend(std::uint32_t base, std::uint32_t overlay) {
    const std::uint32_t a = overlay >> 24;
    if (a == 0)
        return base;
    if (a == 255)
        return overlay;
    return 0xFF000000u | MixChannel(a, overlay, base, 16) | MixChannel(a, overlay, base, 8) |
           MixChannel(a, overlay, base, 0);
}

Bytes DamagedFile(const PartImages& part, int level) {
    const Pixels& damage = level == 1 ? part.level1 : part.level2;
    Pixels out;
    for (std::size_t i = 0; i < part.base.size(); ++i)
        out.push_back(Blend(part.base[i], damage[i]));
    return WrittenTga(part.width, part.height, out);
}

Bytes UndamagedFile(const PartImages& part) {
    return WrittenTga(part.width, part.height, part.base);
}

void GenerateTest::SetUp() {
    ScratchFolderTest::SetUp();
    SetOptions("red", "thug");
}

void GenerateTest::TearDown() {
    ScratchFolderTest::TearDown();
}

// `left_out` is a full member name such as "models/actors/thug/head_p1.tga". Templates are stored
// with 32 bits because their alpha carries the coverage.
std::vector<std::pair<std::string, Bytes>> GenerateTest::Templates(const std::string& model,
                                                                   const std::string& left_out) {
    std::vector<std::pair<std::string, Bytes>> members;
    for (const auto& [prefix, part] : SkinParts()) {
        for (int level = 1; level <= 2; ++level) {
            std::string name = "models/actors/";
            name += model;
            name += '/';
            name += prefix;
            name += 'p';
            name += std::to_string(level);
            name += ".tga";
            if (name == left_out)
                continue;
            members.emplace_back(name, TrueColor(part.width, part.height,
                                                 level == 1 ? part.level1 : part.level2, 32));
        }
    }
    return members;
}

// The names are fixed to "red" and "thug", whatever SetOptions was given.
void GenerateTest::WriteSkin() {
    for (const auto& [prefix, part] : SkinParts())
        WriteFile(std::string(prefix).append("red.tga"),
                  TrueColor(part.width, part.height, part.base, 24));
    WriteFile("woundmap.pak", PakFile(Templates("thug")));
}

void GenerateTest::SetOptions(const std::string& suffix, const std::string& model) {
    const std::vector<std::string> suffix_params = {suffix};
    const std::vector<std::string> model_params = {model};
    woundmap::s_SetSuffix(job_, suffix_params);
    woundmap::s_SetModel(job_, model_params);
}

int GenerateTest::Run() {
    common::ScopedConsole installed(screen_);
    return woundmap::s_GenerateSkins(job_);
}

}  // namespace woundmap_test
