#pragma once
// A scratch folder that a test works in, and the small files woundmap reads
// there: TGA images and a resource archive.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"
#include "support/tga_bytes.h"

namespace woundmap_test {

using tga_bytes::Bytes;
using tga_bytes::Pixels;
using tga_bytes::TrueColor;

// The 24-bit file woundmap writes for an image: header, bottom row first,
// blue, green, red.
Bytes WrittenTga(std::uint16_t width, std::uint16_t height, const Pixels& pixels);

// The texts joined; "literal" + std::string trips a g++ 12 warning at -O3.
std::string Cat(std::initializer_list<std::string_view> parts);

// A PAK archive: header, members' bytes, directory; names NUL-padded.
Bytes PakFile(const std::vector<std::pair<std::string, Bytes>>& members);

// Runs each test in a fresh folder that is the current directory, and goes
// back and removes it afterwards.
class ScratchFolderTest : public ::testing::Test {
  public:
    static void WriteFile(const std::string& name, const Bytes& bytes);
    static Bytes ReadFile(const std::string& name);
    static bool Exists(const std::string& name);

  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    std::optional<test_support::ScratchDir> folder_;
};

}  // namespace woundmap_test
