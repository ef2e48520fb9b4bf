#pragma once
// A complete small skin in a scratch folder: the three base images, the
// resource archive with the six templates of the model "thug", and the run
// of the generation with the screen emulated.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/screen_console.h"
#include "woundmap/skin_fixture.h"
#include "woundmap/skin_job.h"

namespace woundmap_test {

struct PartImages {
    std::uint16_t width;
    std::uint16_t height;
    Pixels base;
    Pixels level1;
    Pixels level2;
};

// Keyed by body part prefix. Level 1 paints the first pixel solid, which
// level 2 leaves alone, so a level-2 output shows whether it started again
// from the base.
const std::map<std::string, PartImages>& SkinParts();

// Pixel by pixel, the overlay's alpha being its coverage.
std::uint32_t Blend(std::uint32_t base, std::uint32_t overlay);
Bytes DamagedFile(const PartImages& part, int level);
Bytes UndamagedFile(const PartImages& part);

class GenerateTest : public ScratchFolderTest {
  public:
    // The members of woundmap.pak for the skin, optionally one left out.
    static std::vector<std::pair<std::string, Bytes>> Templates(const std::string& model,
                                                                const std::string& left_out = "");
    // Base images head_red.tga, body_red.tga, legs_red.tga and the archive.
    void WriteSkin();
    void SetOptions(const std::string& suffix, const std::string& model);

  protected:
    void SetUp() override;
    void TearDown() override;
    int Run();

    common::ScreenConsole screen_{100, 40};
    woundmap::SkinJob job_;
};

}  // namespace woundmap_test
