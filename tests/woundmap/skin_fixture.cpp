#include "woundmap/skin_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "common/executable_path.h"

namespace woundmap_test {
namespace {

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

Bytes TgaHeader(std::uint16_t width, std::uint16_t height, int depth, std::uint8_t descriptor) {
    Bytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(header, width);
    Put16(header, height);
    header.push_back(static_cast<std::uint8_t>(depth));
    header.push_back(descriptor);
    return header;
}

void PutPixel(Bytes& out, std::uint32_t pixel, int depth) {
    const int bytes = depth / 8;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(pixel >> (8 * i)));
}

}  // namespace

Bytes TgaFile(std::uint16_t width, std::uint16_t height, const Pixels& pixels, int depth,
              bool top_first) {
    const std::uint8_t alpha_bits = depth == 32 ? 8 : 0;
    Bytes file = TgaHeader(width, height, depth,
                           static_cast<std::uint8_t>((top_first ? 0x20 : 0) | alpha_bits));
    for (int row = 0; row < height; ++row) {
        const int y = top_first ? row : height - 1 - row;
        for (int x = 0; x < width; ++x)
            PutPixel(file, pixels[static_cast<std::size_t>(y * width + x)], depth);
    }
    return file;
}

Bytes WrittenTga(std::uint16_t width, std::uint16_t height, const Pixels& pixels) {
    return TgaFile(width, height, pixels, 24, false);
}

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

Bytes PakFile(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes data;
    Bytes directory;
    for (const auto& [name, body] : members) {
        std::string field = name;
        field.resize(56, '\0');
        directory.insert(directory.end(), field.begin(), field.end());
        Put32(directory, static_cast<std::uint32_t>(12 + data.size()));
        Put32(directory, static_cast<std::uint32_t>(body.size()));
        data.insert(data.end(), body.begin(), body.end());
    }
    Bytes file = {'P', 'A', 'C', 'K'};
    Put32(file, static_cast<std::uint32_t>(12 + data.size()));
    Put32(file, static_cast<std::uint32_t>(directory.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), directory.begin(), directory.end());
    return file;
}

// The program's own folders hold the real shipped archive; with its path
// unknown only the current folder is searched.
void ScratchFolderTest::SetUp() {
    folder_.emplace();
    common::u_SetExecutablePath("");
}

void ScratchFolderTest::TearDown() {
    common::u_SetExecutablePath(std::nullopt);
    folder_.reset();
}

void ScratchFolderTest::WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
}

Bytes ScratchFolderTest::ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchFolderTest::Exists(const std::string& name) {
    return std::filesystem::exists(name);
}

}  // namespace woundmap_test
